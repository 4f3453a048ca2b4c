program p(output);
var a: byte;
begin
  a := 1
end.
