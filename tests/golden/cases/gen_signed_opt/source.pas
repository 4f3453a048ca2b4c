program p(x);
var b: byte;
var s: sint;
var i: integer;
begin
  b := b + 7;
  b := b * 3;
  s := s shr 2;
  i := i shr 16;
  b := b shl 12
end.
