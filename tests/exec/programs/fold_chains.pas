# The folder's rearrangements compute what the written expression does:
# gathered constants of sums and products, moved constants, minus signs
# absorbed into sums, rotated sums, x - c as x + (-c) in 16 and in 8 bits.
# expect: w1003 w1008 w8 w15000 w21000 w105 w993 w993 w1007 w1038 w1036 w1003 w-4 w21 w3 w15 w4 b0 b255 b0 w995 w249 w255 w4 w997 w1 w8000 w1792 w232 w10 w232 w3
program foldchains(output);
var x: word;
var y: word;
var z: word;
var b: byte;
begin
  x := 1000;
  y := 7;
  z := 30;
  b := 250;
  outpw(4096, (x + 1) + 2);
  outpw(4096, (x + 1) + y);
  outpw(4096, (10 - y) + 5);
  outpw(4096, (x * 3) * 5);
  outpw(4096, (x * 3) * y);
  outpw(4096, (3 * y) * 5);
  outpw(4096, x + -y);
  outpw(4096, -y + x);
  outpw(4096, x - -y);
  outpw(4096, (x + y) + (z + 1));
  outpw(4096, (x + y) + (z - 1));
  outpw(4096, 3 + x);
  outpw(4096, 3 - y);
  outpw(4096, 3 * y);
  outpw(4096, 3 and y);
  outpw(4096, 8 or y);
  outpw(4096, 3 xor y);
  outp(4096, 3 = y);
  outp(4096, 7 = y);
  outp(4096, 7 <> y);
  outpw(4096, x - 5);
  outpw(4096, b - 1);
  outpw(4096, b - 251);
  outpw(4096, b + 10);
  outpw(4096, x - 1 - 2);
  outpw(4096, b + 3 + 4);
  outpw(4096, x * 2 * 4);
  outpw(4096, y * 256);
  outpw(4096, x mod 256);
  outpw(4096, b mod 16);
  outpw(4096, b * 4);
  outpw(4096, x div 256)
end.
