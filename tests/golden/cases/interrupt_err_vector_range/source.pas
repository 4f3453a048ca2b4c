program p(output);
procedure q;
interrupt 65534;
begin
end;
begin
end.
