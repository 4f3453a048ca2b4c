# Reals are signed 16.16 fixed point, high word first. Integer parts are
# written as they are (outpw takes a real's high word, the floor), fraction
# bits through a product with 256. Covers / (7 / 2 = 3.5), +, -, negation,
# *, the six comparisons, an integer, byte, sint or boolean operand widened
# to real, and the bitwise not, or, xor on all 32 bits.
# expect: w3 w896 w960 w832 w-832 w-4 w-896 w224 w-7 w14 w18 w-896
# expect: b0 b1 b1 b1 b1 b1 b0 b1 b0 b1
# expect: w203 w-384 w-2 w1000 w320 w-4 w960 w64
program realarith(output);
var r, q, t: real;
var w: word;
var i: integer;
var s: sint;
var b: byte;
var f: boolean;
procedure show(c: boolean);
begin
  if c then outp(4096, 1) else outp(4096, 0)
end;
begin
  r := 7 / 2;
  outpw(4096, r);
  outpw(4096, r * 256);
  q := 1 / 4;
  t := r + q;
  outpw(4096, t * 256);
  t := r - q;
  outpw(4096, t * 256);
  t := q - r;
  outpw(4096, t * 256);
  outpw(4096, t);
  t := -r;
  outpw(4096, t * 256);
  t := r * q;
  outpw(4096, t * 256);
  i := -2;
  t := r * i;
  outpw(4096, t);
  t := r / q;
  outpw(4096, t);
  t := q / r;
  outpw(4096, t * 256);
  i := -7;
  t := i / 2;
  outpw(4096, t * 256);
  show(r < q);
  show(q < r);
  show(r = r);
  show(r <> q);
  show(t < q);
  show(r >= 3);
  show(r <= 3);
  show(r > 3);
  show(t > q);
  show(t >= t);
  b := 200;
  t := r + b;
  outpw(4096, t);
  s := -5;
  t := r + s;
  outpw(4096, t * 256);
  outpw(4096, t);
  w := 1000;
  t := q + w;
  outpw(4096, t);
  f := 1 < 2;
  t := q + f;
  outpw(4096, t * 256);
  t := not r;
  outpw(4096, t);
  t := r or q;
  outpw(4096, t * 256);
  t := t xor r;
  outpw(4096, t * 256)
end.
