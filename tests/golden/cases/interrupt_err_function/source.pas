program p(output);
function f: byte;
interrupt 65520;
begin
  f := 1
end;
begin
end.
