program p(io);
var x: word;
var flag: boolean;
begin
  x := 40000 div 7;
  x := -7 div 2;
  x := -8 shr 1;
  x := 1 shl 16;
  flag := 40000 > 5;
  flag := not (1 < 2)
end.
