# A negated literal is a signed integer, so these comparisons are signed.
# expect: b0 b0 b1
program neglit(output);
var w: word;
begin
  w := 0;
  if (w + 1) * -1 >= 0 then outp(4096, 1) else outp(4096, 0);
  if 0 <= -1 then outp(4096, 1) else outp(4096, 0);
  if w > -1 then outp(4096, 1) else outp(4096, 0)
end.
