# Signed comparisons are right even when the difference of the operands overflows.
# expect: b1 b1
program cmprange(output);
var i: integer;
begin
  i := 32768;
  if 0 >= i then outp(4096, 1) else outp(4096, 0);
  i := 32767;
  if i > -1 then outp(4096, 1) else outp(4096, 0)
end.
