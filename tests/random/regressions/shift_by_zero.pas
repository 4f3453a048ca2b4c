# A shift by a count of 0 held in a variable leaves the value unchanged.
# expect: w1 b5
program shiftzero(output);
var w: word;
var b: byte;
begin
  w := 0;
  outpw(4096, 1 shr w);
  b := 0;
  outp(4096, 5 shl b)
end.
