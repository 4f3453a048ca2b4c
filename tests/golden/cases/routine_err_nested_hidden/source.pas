program hidden(output);
procedure p;
  procedure inner;
  begin
  end;
begin
end;
begin
  inner
end.
