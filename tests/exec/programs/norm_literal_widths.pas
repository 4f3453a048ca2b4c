# A decimal literal takes the width of the operand beside it wherever it
# stands: first in an expression, or among the first operands of a chain.
# Beside an 8-bit operand it is 8-bit, so the operation wraps at 8 bits and
# a signed result is sign-extended by outpw.
# expect: w65413 w1 w44000 w65408 w65534 w65476 w65419
program literalwidths(output);
var s: sint;
var b: byte;
var w: word;
var g: sint;
procedure show(q: word);
begin
  outpw(4096, q)
end;
begin
  s := 5;
  outpw(4096, 128 + s);
  b := 255;
  outpw(4096, 2 + b);
  b := 100;
  w := 1000;
  outpw(4096, 3 * b * w);
  s := 3;
  outpw(4096, s * 128 shl 0);
  outpw(4096, 176 mod (s or 1) and 255);
  s := 4;
  outpw(4096, 34 * s shr 1);
  g := 16595;
  show(94 - g)
end.
