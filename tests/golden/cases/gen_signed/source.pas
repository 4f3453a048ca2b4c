program p(x);
var s: sint;
var i, j: integer;
var b: byte;
var w: word;
begin
  i := i div j;
  s := s mod b;
  s := s shr b;
  w := s + w;
  if i >= j then i := 0
end.
