* CRC-16/CCITT (polynomial $1021, initial $FFFF) and Fletcher-16 of 32
* pseudo-random bytes (the high bytes of x := x * 25173 + 13849 from 1),
* written by hand; both words go to port $1000.
PORT    EQU $1000
SEED    EQU $00             word
PROD    EQU $02             word: partial product
CRC     EQU $04             word
SUM1    EQU $06             byte
SUM2    EQU $07             byte
        ORG $2000
START   LDD #1
        STD SEED
        LDX #DATA
* seed := seed * $6255 + 13849, the low 16 bits from three 8x8 products
GEN     LDAA SEED+1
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
        STAA 0,X
        INX
        CPX #DATA+32
        BNE GEN
        LDD #$FFFF
        STD CRC
        CLR SUM1
        CLR SUM2
        LDX #DATA
BYTE    LDD CRC
        EORA 0,X
        LDY #8
BIT     LSLD
        BCC NOPOLY
        EORA #$10
        EORB #$21
NOPOLY  DEY
        BNE BIT
        STD CRC
* sum1 := (sum1 + byte) mod 255; sum2 := (sum2 + sum1) mod 255
        LDAA SUM1
        ADDA 0,X
        BCS WRAP1
        CMPA #255
        BNE DONE1
        CLRA
        BRA DONE1
WRAP1   INCA
DONE1   STAA SUM1
        ADDA SUM2
        BCS WRAP2
        CMPA #255
        BNE DONE2
        CLRA
        BRA DONE2
WRAP2   INCA
DONE2   STAA SUM2
        INX
        CPX #DATA+32
        BNE BYTE
        LDD CRC
        STD PORT
        LDAA SUM2
        LDAB SUM1
        STD PORT
        RTS
DATA    RMB 32
        END START
