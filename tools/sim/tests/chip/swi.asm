* SWI stacks the registers (CCR on top, then B, A, X, Y and the return address), sets I and
* jumps through $FFF6; RTI restores every register and returns after the SWI.
* expect: 4100:b80 4100:w49164 4100:b17 4100:b34 4100:w13124 4100:w21862 4100:b80
REGS    EQU $1000
        ORG $C000
START   LDAA #$11
        LDAB #$22
        LDX #$3344
        LDY #$5566
        SWI
AFTER   STAA REGS+4
        STAB REGS+4
        STX REGS+4
        STY REGS+4
        TPA
        STAA REGS+4
        RTS
HANDLER TSX
        LDAA 0,X        stacked CCR: X and I masked as after reset
        STAA REGS+4
        LDD 7,X
        STD REGS+4
        LDAA #$99
        LDX #0
        RTI
        ORG $FFF6
        FDB HANDLER
