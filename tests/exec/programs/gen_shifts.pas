# Shifts count by the low byte of the count: a count of 0 shifts nothing,
# 16 or more shifts everything out (a signed shr leaves the sign). shr of a
# signed value (or by a signed count) is arithmetic, of an unsigned one
# logical. An 8-bit value shifted by an 8-bit count stays 8-bit. The same
# with the counts as constants, which -O unrolls, loops or replaces.
# expect: w1000 w1000 w8000 w125 w0 w0 w-4 w-1 w-4 w-1 w-8 w0 w9 w53248
# expect: b144 b25 b64 b0 b252 b255 b255 b254 b50 w52768 w20000 b200
program shifts(output);
var w: word;
var i: integer;
var b, n: byte;
var s: sint;
begin
  w := 1000;
  n := 0;
  outpw(4096, w shl n);
  outpw(4096, w shr n);
  n := 3;
  outpw(4096, w shl n);
  outpw(4096, w shr n);
  n := 16;
  outpw(4096, w shl n);
  n := 255;
  outpw(4096, w shr n);
  i := -8;
  n := 1;
  outpw(4096, i shr n);
  n := 20;
  outpw(4096, i shr n);
  outpw(4096, i shr 1);
  outpw(4096, i shr 16);
  outpw(4096, i shr 0);
  outpw(4096, w shl 16);
  w := 40000;
  outpw(4096, w shr 12);
  w := 1000;
  outpw(4096, w shl 9);
  b := 200;
  outp(4096, b shl 1);
  outp(4096, b shr 3);
  outp(4096, b shl 3);
  outp(4096, b shr 9);
  s := -8;
  outp(4096, s shr 1);
  outp(4096, s shr 9);
  outp(4096, s shr 20);
  n := 2;
  outp(4096, s shr n);
  outp(4096, b shr n);
  w := 40000;
  i := 1;
  outpw(4096, w shr i);
  outpw(4096, w shr 1);
  n := 0;
  outp(4096, b shl n)
end.
