program p(output);
var x: integer;
begin
x := y
end.
