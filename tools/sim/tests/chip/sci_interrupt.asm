* A receive interrupt (RIE) takes each byte while the main program sleeps in WAI; the handler
* reads SCSR then SCDR, which clears RDRF, and sends the byte back upper-cased.
* sim: --input-text=abc
* expect: 4100:b3
* serial: ABC
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        CLR COUNT
        LDAA #$2C
        STAA $2D,X      RIE, TE and RE
        CLI
LOOP    WAI
        LDAA COUNT
        CMPA #3
        BNE LOOP
        SEI
        STAA $04,X
        RTS
RXH     LDAA REGS+$2E
        LDAA REGS+$2F
        SUBA #32
        STAA REGS+$2F
        INC COUNT
        RTI
COUNT   RMB 1
        ORG $FFD6
        FDB RXH
