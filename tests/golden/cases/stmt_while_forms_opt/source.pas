program loops(output);
var i: integer;
var c: boolean;
begin
  while i < 10 do i := i + 1;
  while c do begin i := 0 end
end.
