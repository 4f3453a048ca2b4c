program twice(output);
procedure p;
begin
end;
procedure p;
begin
end;
begin
end.
