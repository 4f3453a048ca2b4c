program p(x);
var b, c: byte;
var w: word;
var i: integer;
begin
  b := b + c - 1;
  w := (w and 255) or not w;
  i := -i xor i;
  b := b and c;
  w := w shl b;
  b := b shr 2
end.
