program p(output);
var a: byte;
begin
end.
