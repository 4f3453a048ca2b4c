# A real argument arrives whole, fraction included, and the parameters
# around it keep their own values.
# expect: w1 w64 w7 w320 w9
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
  outpw(4096, b)
end;
begin
  r := 5 / 2;
  r := half(r);
  outpw(4096, r);
  outpw(4096, r * 256 - 256);
  put(7, r, 9)
end.
