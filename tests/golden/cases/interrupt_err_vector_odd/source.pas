program p(output);
procedure q;
interrupt 65521;
begin
end;
begin
end.
