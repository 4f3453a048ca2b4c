program p(output);
procedure q;
interrupt 65520;
begin
end;
begin
  q
end.
