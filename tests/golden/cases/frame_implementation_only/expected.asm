*TAV11 Output
K: DW 7
X RMB 2
