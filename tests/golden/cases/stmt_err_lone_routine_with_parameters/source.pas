program calls(output);
procedure p;
begin
end;
procedure q(a: word);
begin
end;
begin
  p;
  q
end.
