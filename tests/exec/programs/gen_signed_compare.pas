# An ordering comparison is signed when either operand is signed, and right
# over the whole range although the difference overflows (30000 - -30000,
# 100 - -100 in 8 bits); unsigned ones read the borrow. Between a byte and a
# sint the 8-bit comparison is signed (200 reads as -56); a byte widened next
# to an integer stays 200, a word next to an integer reads as signed.
# expect: b0 b1 b1 b0 b0 b1 b1 b0 b1 b0 b1 b0 b1 b1 b0
program signedcompare(output);
var i, j: integer;
var s, t: sint;
var w: word;
var b: byte;
procedure show(c: boolean);
begin
  if c then outp(4096, 1) else outp(4096, 0)
end;
begin
  i := 30000;
  j := -30000;
  show(i < j);
  show(i >= j);
  show(j < i);
  show(j >= i);
  s := 100;
  t := -100;
  show(s < t);
  show(s >= t);
  show(t < s);
  show(t >= s);
  w := 40000;
  show(w > 5);
  show(w < 5);
  b := 200;
  s := -1;
  show(b < s);
  i := -1;
  show(b < i);
  show(w < i);
  show(i > j);
  show(i <= j)
end.
