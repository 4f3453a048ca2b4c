program p(x);
var b, c: byte;
var w, v: word;
begin
  b := b * c;
  w := w * v;
  w := w div v;
  w := w mod 10;
  b := b div c;
  b := b mod c
end.
