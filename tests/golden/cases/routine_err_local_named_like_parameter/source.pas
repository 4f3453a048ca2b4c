program clash(output);
procedure p(a: byte);
var a: byte;
begin
end;
begin
end.
