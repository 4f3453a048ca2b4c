program p(output);
procedure q;
interrupt $FFFE;
begin
end;
begin
end.
