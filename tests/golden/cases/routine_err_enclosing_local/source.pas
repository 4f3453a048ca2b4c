program reach(output);
procedure p;
var v: word;
  procedure q;
  begin
    v := 1
  end;
begin
end;
begin
end.
