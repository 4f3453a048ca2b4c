* The time-protected bits take one write: a second write of TMSK2 in the first 64 cycles
* leaves the prescaler as the first set it, and a second write of INIT leaves the block where
* the first put it.
* expect: 4100:b0 4100:b64 4100:b7
REGS    EQU $1000
        ORG $C000
START   CLR REGS+$24    TMSK2: prescaler 1
        LDAA #$43
        STAA REGS+$24   RTII and PR1:PR0 = 3, still in the window
        LDAA REGS+$24
        TAB
        ANDA #$03
        STAA REGS+4     the prescaler bits: 0
        ANDB #$40
        STAB REGS+4     RTII was taken
        CLR REGS+$24
        LDAA #$01
        STAA REGS+$3D   INIT: the block stays at $1000
        LDAA #$03
        STAA REGS+$3D   ignored: $1004 is still port B
        LDAA #7
        STAA REGS+4
        RTS
