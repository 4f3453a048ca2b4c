program adder(output);
function add(a, b: integer; c: byte): integer;
var t: integer;
begin
  add := a + b
end;
begin
end.
