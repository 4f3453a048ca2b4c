* In the first 64 cycles PR1:PR0 = 3 makes TCNT count every 16 E cycles: 2 counts in the
* 40 cycles between the two reads; a later write of the prescaler bits is ignored.
* expect: 4100:w2 4100:b3
REGS    EQU $1000
        ORG $C000
START   LDAA #3
        STAA REGS+$24   cycle 2: TMSK2
        LDX REGS+$0E    cycle 6, TCNT 2 (4 cycles into a count of 16)
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        LDD REGS+$0E    cycle 45: TCNT 4
        STX TEMP
        SUBD TEMP
        STD REGS+4
        CLR REGS+$24    after cycle 64
        LDAA REGS+$24
        STAA REGS+4
        RTS
TEMP    RMB 2
