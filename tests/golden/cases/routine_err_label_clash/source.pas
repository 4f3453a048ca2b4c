program p(x);
var zfoo: word;
procedure foo;
begin
end;
begin
end.
