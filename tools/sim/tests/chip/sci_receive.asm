* With RE set the input bytes arrive one at a time: RDRF is clear until the first has come,
* set while one waits, and cleared by reading SCDR. Each byte is echoed.
* sim: --input-text=ok
* expect: 4100:b192 4100:b0 4100:b0
* serial: ok
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        LDAA #$0C
        STAA $2D,X      TE and RE
        LDAA $2E,X
        STAA $04,X
LOOP    BRCLR $2E,X,$20,LOOP
        LDAA $2F,X
        STAA $2F,X
        LDAB $2E,X
        ANDB #$20
        STAB $04,X
        CMPA #'k
        BNE LOOP
        RTS
