program p(x);
var b, c: byte;
var w, v: word;
begin
  b := b + c - 1;
  w := w - v + 3;
  w := w * 10;
  w := w * v;
  b := b * c;
  w := w div 8;
  w := w shl 9;
  b := b * 4;
  b := b div 2
end.
