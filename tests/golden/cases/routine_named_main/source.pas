program p(x);
function main: word;
begin
  main := 1
end;
begin
  main
end.
