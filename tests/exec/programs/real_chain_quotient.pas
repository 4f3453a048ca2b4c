# A real operation whose left operand is a real quotient (directly or after
# further real operations) and whose right operand is not a real keeps the
# quotient's fraction: the right operand is widened beside the real instead
# of over its low word. c / 4 / k is 0.25, its variants alike; b / 10 /
# ((not b and 15) + 1) is 0.2 / 14 = $000003A8; x / 16 * inp(p) / 16 is
# 3.5 * 3 / 16 = 0.65625; c / b * w is 1.5.
# input: 3
# expect: w64 w64 w64 w64 w936 w168 w384
program realchain(output);
var c: char;
var k, b: byte;
var x, w: word;
var r: real;
begin
  c := 1;
  k := 1;
  r := c / 4 / k;
  outpw(4096, r * 256);
  r := (c / 4) / (k + 0);
  outpw(4096, r * 256);
  r := c / 4 / 1;
  outpw(4096, r * 256);
  r := -(c / 4) * k;
  outpw(4096, -r * 256);
  b := 2;
  r := b / 10 / (not b and 15 + 1);
  outpw(4096, r * 256 * 256);
  x := 56;
  r := x / 16 * inp(4096) / 16;
  outpw(4096, r * 256);
  b := 2;
  w := 3;
  c := 1;
  r := c / b * w;
  outpw(4096, r * 256)
end.
