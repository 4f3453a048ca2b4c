program p(x);
var v: integer;
function add(a, b: integer; c: byte): integer;
var t: integer;
begin
  add := a + b
end;
begin
  v := add(v, v, 3)
end.
