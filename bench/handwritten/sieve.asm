* Sieve of Eratosthenes below 200, written by hand: each prime to port
* $1000 as a byte, then the number of primes as a word. B holds i, X points
* at flags[i], Y walks the multiples of i.
PORT    EQU $1000
LIMIT   EQU 200
COUNT   EQU $00             word: primes found
        ORG $2000
START   LDX #FLAGS
        LDAA #1
FILL    STAA 0,X
        INX
        CPX #FLAGS+LIMIT
        BNE FILL
        LDD #0
        STD COUNT
        LDAB #2
        LDX #FLAGS+2
NEXT    TST 0,X
        BEQ SKIP
        STAB PORT
        LDY COUNT
        INY
        STY COUNT
        PSHX
        PULY
MARK    ABY
        CPY #FLAGS+LIMIT
        BHS SKIP
        CLR 0,Y
        BRA MARK
SKIP    INX
        INCB
        CMPB #LIMIT
        BNE NEXT
        LDD COUNT
        STD PORT
        RTS
FLAGS   RMB LIMIT
        END START
