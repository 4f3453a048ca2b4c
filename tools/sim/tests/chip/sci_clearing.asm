* The SCI flags clear only by their sequence: a read of SCSR that sees the flag set, then an
* SCDR access. A write to SCDR without that read sends its byte but leaves TDRE and TC set; a
* read of SCDR without it returns the byte but leaves RDRF set, until SCSR and SCDR are read.
* sim: --input-text=a
* expect: 4100:b192 4100:b224 4100:b97 4100:b224 4100:b192 4100:b97
* serial: H
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        LDAA #$0C
        STAA $2D,X      TE and RE
        LDAA #'H
        STAA $2F,X      no SCSR read before it
        LDAA $2E,X
        STAA $04,X      TDRE and TC still set
        LDAB #60
DELAY   DECB            300 cycles: the byte has arrived
        BNE DELAY
        LDAA $2F,X      the byte, SCSR not read since it came
        LDAB $2E,X
        STAB $04,X      RDRF still set
        STAA $04,X
        LDAB $2E,X      now the sequence: SCSR with RDRF set, then SCDR
        STAB $04,X
        LDAA $2F,X
        LDAB $2E,X
        STAB $04,X      RDRF clear
        STAA $04,X
        RTS
