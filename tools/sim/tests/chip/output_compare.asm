* OC2F is set when TCNT reaches TOC2 (100): the polling loop (7 cycles a turn, from cycle 11)
* sees it in the turn that starts at 102 and leaves at 109. Writing 0 to TFLG1 leaves the flag,
* writing 1 clears it.
* expect: 4100:w109 4100:b64 4100:b0
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        LDD #100
        STD REGS+$18    TOC2
POLL    BRCLR $23,X,$40,POLL
        LDD $0E,X
        STD $04,X
        CLR $23,X
        LDAA $23,X
        STAA $04,X
        LDAA #$40
        STAA $23,X
        LDAA $23,X
        STAA $04,X
        RTS
