* The real-time interrupt raises RTIF every 8192 E cycles. With I set it stays pending (the
* count is still 0), CLI takes it at once, and WAI sleeps until the next two. The third is
* raised at cycle 24576; its handler (24 cycles) returns into the loop, which reads TCNT 15
* cycles later: 24615.
* expect: 4100:b0 4100:b1 4100:b3 4100:w24615
REGS    EQU $1000
        ORG $C000
START   LDX #REGS
        CLR COUNT
        LDAA #$40
        STAA $24,X      RTII
WAIT    BRCLR $25,X,$40,WAIT
        LDAA COUNT
        STAA $04,X
        CLI
        LDAA COUNT
        STAA $04,X
LOOP    WAI
        LDAA COUNT
        CMPA #3
        BNE LOOP
        SEI
        STAA $04,X
        LDD $0E,X
        STD $04,X
        RTS
TICK    INC COUNT
        LDAA #$40
        STAA REGS+$25   clear RTIF
        RTI
COUNT   RMB 1
        ORG $FFF0
        FDB TICK
