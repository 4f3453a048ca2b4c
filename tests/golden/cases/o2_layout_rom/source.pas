# Firmware whose variables lie in RAM: their reservations take no ROM byte, so
# the main program follows them at the origin without an entry jump.
program boot(output);
var n: word;
var b: byte;
begin
  n := 1;
  b := 2;
  outp(4096, b);
  outpw(4096, n)
end.
