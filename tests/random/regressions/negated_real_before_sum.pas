# -x + y with a large real x compiles under -O as it does without: turning it into y - x would
# evaluate y first and need one register more than there are. fn3 gets (-(3 / 3) + -1) / 3,
# -0.6667 ($FFFF5556): its integer part is -1, times 256 it is -170.67, rounded down to -171.
# expect: b255 b85
program negreal(output);
var gc1: char;
var gs2: sint;
var gi1: integer;
var gr1: real;
var b: byte;
function fn3(qb1: byte; qr1: real): byte;
begin
  fn3 := qr1;
  outp(4096, fn3);
  fn3 := qr1 * 256
end;
begin
  gc1 := 2;
  gs2 := -1;
  gi1 := 2;
  gr1 := 1;
  b := fn3(1, (-((gr1 + gc1) / (gi1 or 1)) + gs2) / (gc1 or 1));
  outp(4096, b)
end.
