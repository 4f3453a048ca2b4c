*TAV11 Output

INCL Alpha.A11

INCL beta_2.A11
X RMB 1
