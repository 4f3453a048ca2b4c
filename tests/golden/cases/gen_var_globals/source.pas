program p(x);
var b: byte;
var w: word;
var i: integer;
var r: real;
var s: real;
begin
  w := i;
  b := b;
  r := s
end.
