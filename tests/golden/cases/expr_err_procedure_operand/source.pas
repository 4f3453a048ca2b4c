program calls(output);
var w: word;
procedure p(x: word);
begin
  w := x
end;
begin
  p(1);
  w := 1 + p;
  w := 2
end.
