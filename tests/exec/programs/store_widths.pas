# Stores into variables of another width: 8-bit values widen by their own
# signedness, 16-bit values keep their low byte.
# expect: w200 w65533 w-3 w200 b52 b52
program storewidths(output);
var b: byte;
var s: sint;
var w: word;
var i: integer;
begin
  b := 200;
  w := 4660;
  w := b;
  outpw(4096, w);
  s := -3;
  w := 4660;
  w := s;
  outpw(4096, w);
  w := 4660;
  i := s;
  outpw(4096, i);
  i := b;
  outpw(4096, i);
  w := 4660;
  b := w;
  outp(4096, b);
  s := w;
  outp(4096, s)
end.
