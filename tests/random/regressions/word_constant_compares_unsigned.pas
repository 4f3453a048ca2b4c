# A constant is a word: comparing it with a byte is unsigned, also above 32767.
# expect: b0 b0
program bigconst(output);
const big = 32769;
var b: byte;
begin
  b := 0;
  if big < b then outp(4096, 1) else outp(4096, 0);
  if b > big then outp(4096, 1) else outp(4096, 0)
end.
