program emptylist(output);
procedure p();
begin
end;
begin
end.
