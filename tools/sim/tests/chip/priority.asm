* Two sources pending when CLI comes: the real-time interrupt is served before output
* compare 1, and each handler clears its own flag.
* expect: 4100:b1 4100:b2
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        LDD #10
        STD $16,X       TOC1
        LDAA #$80
        STAA $22,X      OC1I
        LDAA #$40
        STAA $24,X      RTII
WAIT    BRCLR $25,X,$40,WAIT
        CLI
        NOP
        SEI
        RTS
RTIH    LDAA #1
        STAA REGS+4
        LDAA #$40
        STAA REGS+$25
        RTI
OC1H    LDAA #2
        STAA REGS+4
        LDAA #$80
        STAA REGS+$23
        RTI
        ORG $FFE8
        FDB OC1H
        ORG $FFF0
        FDB RTIH
