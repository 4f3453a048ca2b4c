*TAV11 Output

INCL io.A11
C: DW 1
