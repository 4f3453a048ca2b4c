# A constant written by an _asm line: no -O2 read of a constant in this file
# may take the declared value for granted.
# expect: w10 w30
program o2_constants_asm(output);
const step = 10;
var i: word;
begin
  outpw(4096, step);
  _asm LDD #15
  ; _asm STD STEP
  ; i := step + step;
  outpw(4096, i)
end.
