program p(output);
procedure a;
interrupt 65520;
begin
end;
procedure b;
interrupt 65520;
begin
end;
begin
end.
