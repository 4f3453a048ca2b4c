program p(x);
const max = 10;
const big = 40000;
const zero = 0;
const Top = 65535;
const wrap = 65537;
begin end.
