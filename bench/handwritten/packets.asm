* Packet decoder written by hand: a byte count from port $1000, then that
* many bytes, decoded as packets (170, length, data, check byte = low byte of
* the data sum). A good packet writes its sum as a word to $1000, a bad one
* its length as a byte to $1001; then the counts of good and bad packets.
* The state is the address of the code that takes the next byte.
PORT    EQU $1000
COUNT   EQU $00             byte: bytes left to read
LEN     EQU $01             byte: length of the current packet
LEFT    EQU $02             byte: data bytes left in it
SUM     EQU $03             word: data sum
GOOD    EQU $05             word
BAD     EQU $07             word
        ORG $2000
START   LDAA PORT
        STAA COUNT
        LDD #0
        STD GOOD
        STD BAD
        LDY #SYNC
NEXT    TST COUNT
        BEQ FINISH
        DEC COUNT
        LDAB PORT
        JMP 0,Y
SYNC    CMPB #170
        BNE NEXT
        LDY #LENGTH
        BRA NEXT
LENGTH  STAB LEN
        STAB LEFT
        LDX #0
        STX SUM
        LDY #CHECK
        TSTB
        BEQ NEXT
        LDY #DATA
        BRA NEXT
DATA    CLRA
        ADDD SUM
        STD SUM
        DEC LEFT
        BNE NEXT
        LDY #CHECK
        BRA NEXT
CHECK   LDY #SYNC
        CMPB SUM+1
        BNE WRONG
        LDD SUM
        STD PORT
        LDX GOOD
        INX
        STX GOOD
        BRA NEXT
WRONG   LDAA LEN
        STAA PORT+1
        LDX BAD
        INX
        STX BAD
        BRA NEXT
FINISH  LDD GOOD
        STD PORT
        LDD BAD
        STD PORT
        RTS
        END START
