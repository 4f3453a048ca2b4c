* SCDR written with TE set is sent; TDRE is set again as soon as the byte moves to the shifter,
* a second byte waits with TDRE and TC clear, TC comes when the last byte is out, and a byte
* written with TE clear is not sent.
* expect: 4100:b192 4100:b128 4100:b0 4100:b192
* serial: Hi\n
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        LDAA #$08
        STAA $2D,X      TE
        LDAA $2E,X
        STAA $04,X
        LDAA #'H
        STAA $2F,X
        LDAB $2E,X
        STAB $04,X
        LDAA #'i
        STAA $2F,X
        LDAB $2E,X
        STAB $04,X
WAIT    BRCLR $2E,X,$80,WAIT
        LDAA #10
        STAA $2F,X
DONE    BRCLR $2E,X,$40,DONE
        LDAA $2E,X
        STAA $04,X
        CLR $2D,X
        LDAA #'X
        STAA $2F,X
        RTS
