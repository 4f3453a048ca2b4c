# A negative real product rounds down: -102.625 * 0.2 is $FFEB79AE, and a real argument arrives
# whole at its parameter.
# expect: w-21 w31150 w1 w16384
program realround(output);
var r, s, t: real;
function half(x: real): real;
begin
  half := x / 2
end;
begin
  r := -821 / 8;
  s := 1 / 5;
  t := s * r;
  outpw(4096, t);
  outpw(4096, t * 256 * 256);
  r := 5 / 2;
  r := half(r);
  outpw(4096, r);
  outpw(4096, r * 256 * 256)
end.
