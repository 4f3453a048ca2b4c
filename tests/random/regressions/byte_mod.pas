# mod of 8-bit values gives the remainder (with the sign of the dividend for sint).
# expect: b1 b1 b255
program bytemod(output);
var b: byte;
var s: sint;
begin
  b := 2;
  outp(4096, 1 mod b);
  b := 1;
  b := b mod 3;
  outp(4096, b);
  s := -7;
  outp(4096, s mod 2)
end.
