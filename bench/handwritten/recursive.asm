* Recursive functions written by hand: fib(0), fib(4) .. fib(16) by double
* recursion, gcd(46368, 28657) and gcd(1071, 462) by Euclid's loop, the
* factorial of 8 by recursion and Ackermann's function of (2, 3); every
* result goes to port $1000 as a word. Arguments and results travel in D
* (and X for a second argument); each call keeps its own values on the stack.
PORT    EQU $1000
I       EQU $00             word: loop counter of the main program
MULA    EQU $02             word: MUL16 operands and partial product
MULB    EQU $04
PROD    EQU $06
        ORG $2000
START   LDD #0
        STD I
LOOP    JSR FIB
        STD PORT
        LDD I
        ADDD #4
        STD I
        CPD #16
        BLS LOOP
        LDD #46368
        LDX #28657
        JSR GCD
        STD PORT
        LDD #1071
        LDX #462
        JSR GCD
        STD PORT
        LDD #8
        JSR FACT
        STD PORT
        LDX #2
        LDD #3
        JSR ACK
        STD PORT
        RTS
* fib(n): D = n on entry, fib(n) on return
FIB     CPD #2
        BLO FIBDONE
        PSHB
        PSHA
        SUBD #1
        BSR FIB
        PSHB
        PSHA
        TSX
        LDD 2,X
        SUBD #2
        BSR FIB
        TSX
        ADDD 0,X
        INS
        INS
        INS
        INS
FIBDONE RTS
* gcd(a, b): D = a, X = b on entry, D = the gcd on return
GCD     CPX #0
        BEQ GCDDONE
        PSHX
        IDIV
        XGDX
        PULA
        PULB
        BRA GCD
GCDDONE RTS
* fact(n): D = n on entry, n! (low 16 bits) on return
FACT    CPD #0
        BNE FACTREC
        LDD #1
        RTS
FACTREC PSHB
        PSHA
        SUBD #1
        BSR FACT
        TSX
        LDX 0,X
        STX MULB
        BSR MUL16
        INS
        INS
        RTS
* MUL16: D := D * MULB, the low 16 bits
MUL16   STD MULA
        LDAA MULA+1
        LDAB MULB+1
        MUL
        STD PROD
        LDAA MULA
        LDAB MULB+1
        MUL
        ADDB PROD
        STAB PROD
        LDAA MULA+1
        LDAB MULB
        MUL
        ADDB PROD
        STAB PROD
        LDD PROD
        RTS
* ack(m, n): X = m, D = n on entry, D = the result on return
ACK     CPX #0
        BNE ACK1
        ADDD #1
        RTS
ACK1    CPD #0
        BNE ACK2
        DEX
        LDD #1
        BRA ACK
ACK2    PSHX
        SUBD #1
        BSR ACK
        PULX
        DEX
        BRA ACK
        END START
