program ifs(output);
var c: boolean;
var x: word;
begin
  if c then x := 1;
  if c then begin x := 2 end;
  if c then x := 3 else x := 4;
  if c then begin x := 5 end else begin x := 6 end
end.
