* --regs moves the block: port B is then at $2004, and $1004 is plain memory.
* sim: --regs 2000
* expect: 8196:b5 8196:b6
        ORG $C000
START   LDAA #5
        STAA $2004
        LDAA #6
        STAA $1004
        LDAA $1004
        STAA $2004
        RTS
