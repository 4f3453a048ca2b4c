# A literal above 255 next to a byte makes the byte widen: the operation is a word operation.
# expect: w256 b1 w300
program biglit(output);
var b: byte;
var i: integer;
begin
  b := 0;
  i := b or 256;
  outpw(4096, i);
  if b < 256 then outp(4096, 1) else outp(4096, 0);
  outpw(4096, b + 300)
end.
