program recursion(output);
procedure count(n: word);
begin
  if n > 0 then count(n - 1)
end;
begin
  count(3)
end.
