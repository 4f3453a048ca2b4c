program p(output);
procedure q(n: byte);
interrupt 65520;
begin
end;
begin
end.
