implementation;
procedure countdown(n: word);
begin
  while n > 0 do
  begin
    outpw(4096, n);
    if n = 2 then
      outpw(4096, 100);
    n := n - 1
  end
end;
.
