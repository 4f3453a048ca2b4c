program last(output);
procedure q(a: word);
begin
end;
function f: word;
begin
  f := 1;
  q(2)
end;
begin
end.
