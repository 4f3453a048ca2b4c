# A real argument arrives whole, fraction included, and the parameters
# around it keep their own values. The frame as hand-written code sees it:
# for put(a: word; x: real; b: word), b at X + 6, x at X + 8 (its low word,
# $4000 for 1.25, at X + 10) and a at X + 12.
# expect: w1 w64 w7 w320 w9 w16384 w7
program realwhole(output);
var r: real;
function half(x: real): real;
begin
  half := x / 2
end;
procedure put(a: word; x: real; b: word);
begin
  outpw(4096, a);
  outpw(4096, x * 256);
  outpw(4096, b);
  _asm LDD XZPUT+2,X
  ; _asm STD $1000
  ; _asm LDD 12,X
  ; _asm STD $1000
end;
begin
  r := 5 / 2;
  r := half(r);
  outpw(4096, r);
  outpw(4096, r * 256 - 256);
  put(7, r, 9)
end.
