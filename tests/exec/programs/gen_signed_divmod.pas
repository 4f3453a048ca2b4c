# Signed div truncates toward zero and mod takes the dividend's sign, for
# words and bytes; -32768 div -1 stays -32768 with remainder 0. An operation
# is signed when either operand is: a word divided by an integer reads as
# signed, a byte next to a sint as -56. Unsigned operands keep IDIV, and the
# 8-bit remainder lands in the low byte.
# expect: w-3 w-1 w-3 w1 w3 w-1 w-32768 w0 w-16384 w-2 w-1 w5714 w2 w12768
# expect: b253 b255 b56 b0 b28 b4 b242 b254
program signeddivmod(output);
var i, j: integer;
var w, v: word;
var s, t: sint;
var b, c: byte;
begin
  i := -7;
  j := 2;
  outpw(4096, i div j);
  outpw(4096, i mod j);
  i := 7;
  j := -2;
  outpw(4096, i div j);
  outpw(4096, i mod j);
  i := -7;
  outpw(4096, i div j);
  outpw(4096, i mod j);
  i := -32768;
  j := -1;
  outpw(4096, i div j);
  outpw(4096, i mod j);
  j := 2;
  outpw(4096, i div j);
  i := -7;
  outpw(4096, i div 3);
  outpw(4096, i mod 3);
  w := 40000;
  v := 7;
  outpw(4096, w div v);
  outpw(4096, w mod v);
  j := -2;
  outpw(4096, w div j);
  s := -7;
  t := 2;
  outp(4096, s div t);
  outp(4096, s mod t);
  b := 200;
  s := -1;
  outp(4096, b div s);
  outp(4096, b mod s);
  c := 7;
  outp(4096, b div c);
  outp(4096, b mod c);
  s := -100;
  outp(4096, s div 7);
  outp(4096, s mod 7)
end.
