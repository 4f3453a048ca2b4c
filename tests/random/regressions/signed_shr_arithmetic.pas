# shr of a signed value is arithmetic.
# expect: w52238 b192
program sshr(output);
var i: integer;
var w: word;
var s: sint;
var b: byte;
begin
  i := 38940;
  w := i shr 1;
  outpw(4096, w);
  s := 128;
  b := s shr 1;
  outp(4096, b)
end.
