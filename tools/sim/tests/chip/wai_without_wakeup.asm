* WAI with no enabled interrupt can never wake: the run stops as a halt.
* status: halt
        ORG $C000
START   CLI
        WAI
        RTS
