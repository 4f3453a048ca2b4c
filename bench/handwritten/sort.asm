* Insertion sort of 24 pseudo-random words (x := x * 25173 + 13849 from 1)
* written by hand, then written to port $1000 in ascending order. X walks
* the array; Y moves the larger words up while the key is compared.
PORT    EQU $1000
N       EQU 24
SEED    EQU $00             word
PROD    EQU $02             word: partial product
KEY     EQU $04             word
        ORG $2000
START   LDD #1
        STD SEED
        LDX #A
* seed := seed * $6255 + 13849, the low 16 bits from three 8x8 products
FILL    LDAA SEED+1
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
        STD 0,X
        INX
        INX
        CPX #A+2*N
        BNE FILL
        LDX #A+2
INSERT  LDD 0,X
        STD KEY
        PSHX
        PULY
* while Y > A and word before Y > key: move it up
SHIFT   CPY #A
        BEQ PLACE
        DEY
        DEY
        LDD 0,Y
        CPD KEY
        BLS UNDO
        STD 2,Y
        BRA SHIFT
UNDO    INY
        INY
PLACE   LDD KEY
        STD 0,Y
        INX
        INX
        CPX #A+2*N
        BNE INSERT
        LDX #A
WRITE   LDD 0,X
        STD PORT
        INX
        INX
        CPX #A+2*N
        BNE WRITE
        RTS
A       RMB 2*N
        END START
