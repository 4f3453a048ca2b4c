program p(x);
procedure outer;
var t: integer;
procedure inner;
var u: integer;
begin
  u := t
end;
begin
  inner
end;
begin
  outer
end.
