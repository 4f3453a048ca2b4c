# A unit routine with a real parameter between two others: the program's
# interface heading and the unit's own heading give the same frame, so the
# real arrives whole and the parameters beside it keep their values.
# 2.25 + 3 + 5 is 10.25.
# unit: realu.pas
# expect: w10 w64
interface;
unit blends
uses realu;
function blend(a: word; x: real; b: byte): real;
end;
program useunitreal(output);
var r: real;
begin
  r := 9 / 4;
  r := blend(3, r, 5);
  outpw(4096, r);
  outpw(4096, (r - 10) * 256)
end.
