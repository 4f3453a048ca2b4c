program calls(output);
var w: word;
procedure p;
begin
end;
procedure q(a: word);
begin
end;
procedure r(a, b, c: word);
begin
end;
function f: word;
begin
  f := 1
end;
begin
  if w p
end.
