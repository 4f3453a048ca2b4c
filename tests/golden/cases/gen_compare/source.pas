program p(x);
var b: byte;
var s: sint;
var w: word;
var i: integer;
var f: boolean;
begin
  if i < 0 then i := 0;
  if w >= 10 then w := 1;
  while s > 5 do s := s - 1;
  f := (b <= 3) and (b <> 7);
  f := w = i
end.
