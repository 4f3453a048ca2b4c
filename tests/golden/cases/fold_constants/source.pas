program p(io);
var x, y: word;
var flag: boolean;
begin
  x := 2 + 3 * 4;
  x := y * 8;
  y := y mod 16 + 1;
  flag := (1 < 2) and (3 = 3);
  x := 3 + y - 5;
  x := y div 0
end.
