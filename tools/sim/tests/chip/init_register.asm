* INIT written in the first 64 cycles moves the block to the page in its low four bits; a
* later write is ignored.
* expect: 12292:b3 12292:b1
        ORG $C000
START   LDAA #$03
        STAA $103D      INIT: the block moves to $3000
        STAA $3004
        LDAB #20
DELAY   DECB
        BNE DELAY
        LDAA #$01
        STAA $303D      too late
        STAA $3004
        RTS
