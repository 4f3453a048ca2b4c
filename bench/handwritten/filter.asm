* Fixed-point low-pass filter written by hand: y := y - y/4 + x*64 for 32
* pseudo-random samples x (the high bytes of x := x * 25173 + 13849 from 1);
* the integer part of y to port $1000 as a byte after each sample, then y as
* a word.
PORT    EQU $1000
SEED    EQU $00             word
PROD    EQU $02             word: partial product
Y       EQU $04             word: 8.8 fixed point
XS      EQU $06             word: x * 64
QUART   EQU $08             word: y / 4
COUNT   EQU $0A             byte: samples left
        ORG $2000
START   LDD #1
        STD SEED
        LDD #0
        STD Y
        LDAA #32
        STAA COUNT
* seed := seed * $6255 + 13849, the low 16 bits from three 8x8 products
SAMPLE  LDAA SEED+1
        LDAB #$55
        MUL
        STD PROD
        LDAA SEED
        LDAB #$55
        MUL
        ADDB PROD
        STAB PROD
        LDAA SEED+1
        LDAB #$62
        MUL
        ADDB PROD
        STAB PROD
        LDD PROD
        ADDD #13849
        STD SEED
* x * 64 = (x * 256) / 4, x being the high byte already in A
        CLRB
        LSRD
        LSRD
        STD XS
        LDD Y
        LSRD
        LSRD
        STD QUART
        LDD Y
        SUBD QUART
        ADDD XS
        STD Y
        STAA PORT
        DEC COUNT
        BNE SAMPLE
        LDD Y
        STD PORT
        RTS
        END START
