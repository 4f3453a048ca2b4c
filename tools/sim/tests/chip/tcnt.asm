* TCNT counts E cycles from reset (LDD and STD extended take 5 each); storing into it changes
* nothing.
* expect: 4100:w0 4100:w10 4100:w20 4100:w38
REGS    EQU $1000
        ORG $C000
START   LDD REGS+$0E    cycle 0
        STD REGS+4
        LDD REGS+$0E    cycle 10
        STD REGS+4
        LDD REGS+$0E    cycle 20
        STD REGS+4
        LDD #0
        STD REGS+$0E    cycle 33: ignored
        LDD REGS+$0E    cycle 38
        STD REGS+4
        RTS
