program cl(output);
var x: word;
begin
  if x = 3 then x := 1
end.
