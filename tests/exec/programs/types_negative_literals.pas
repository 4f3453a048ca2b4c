# A negated literal is a signed integer: it makes its operation signed (and
# 16-bit next to a byte), while a plain literal is an unsigned word.
# expect: w-7 w-1 w99 b0 b255 w-3 w-1 w32764
program neglits(output);
var i: integer;
var b: byte;
var x: word;
begin
  i := -7;
  outpw(4096, i);
  b := 0;
  outpw(4096, b + -1);
  b := 100;
  outpw(4096, b + -1);
  x := 40000;
  outp(4096, x > -1);
  outp(4096, x > 1);
  outpw(4096, i div 2);
  outpw(4096, i mod 2);
  x := 65529;
  outpw(4096, x div 2)
end.
