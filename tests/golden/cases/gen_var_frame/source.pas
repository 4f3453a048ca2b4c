program p(x);
var r: real;
procedure q(a: real; c: char);
var s: real;
var d: char;
begin
  s := a;
  r := s;
  d := c
end;
begin
  q(r, 65)
end.
