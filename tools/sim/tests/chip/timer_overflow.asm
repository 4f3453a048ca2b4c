* TOF is raised when TCNT passes $FFFF; WAI sleeps until then and its handler sees the flag
* (beside RTIF, raised meanwhile without its interrupt enabled), clears TOF alone by writing 1
* to it and returns.
* expect: 4100:b192 4100:b64 4100:b7
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        LDAA #$80
        STAA $24,X      TOI
        CLI
        WAI
        SEI
        LDAA #7
        STAA $04,X
        RTS
TOFH    LDAA REGS+$25
        STAA REGS+4
        LDAA #$80
        STAA REGS+$25
        LDAA REGS+$25
        STAA REGS+4
        RTI
        ORG $FFDE
        FDB TOFH
