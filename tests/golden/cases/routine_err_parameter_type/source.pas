program badparam(output);
procedure p(a: thing);
begin
end;
begin
end.
