program p(io);
var x: word;
var flag: boolean;
var r: real;
begin
  x := x mod flag;
  x := flag shl 2;
  x := not r shl 2
end.
