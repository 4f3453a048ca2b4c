* Writes to ports A, B, C and D are logged; a word stored at a port is one entry of width 2;
* other registers (DDRC here) keep what is written without being logged.
* expect: 4096:b1 4100:b2 4099:b3 4104:b4 4100:w772 4100:b255 4100:b3
REGS    EQU $1000
        ORG $C000
START   LDAA #1
        STAA REGS       PORTA
        LDAA #2
        STAA REGS+4     PORTB
        LDAA #3
        STAA REGS+3     PORTC
        LDAA #4
        STAA REGS+8     PORTD
        LDAA #$FF
        STAA REGS+7     DDRC
        LDD #$0304
        STD REGS+4      PORTB and PORTCL
        LDAA REGS+7
        LDAB REGS+4
        STAA REGS+4
        STAB REGS+4
        RTS
