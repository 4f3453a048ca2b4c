*TAV11 Output
B RMB 1
