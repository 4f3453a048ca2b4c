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
  p;
  q(5);
  r(w, 2, 3);
  f;
  p();
  w := 1
end.
