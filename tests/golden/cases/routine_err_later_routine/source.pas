program order(output);
procedure a;
begin
  b
end;
procedure b;
begin
end;
begin
end.
