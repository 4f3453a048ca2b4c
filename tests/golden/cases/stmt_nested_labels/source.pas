program nest(output);
var c, d: boolean;
var x: word;
begin
  while c do
    if d then x := 1 else x := 2;
  if c then x := 3;
  repeat x := 4 until d;
  begin
    begin x := 5 end
  end;
  if c then if d then x := 6
end.
