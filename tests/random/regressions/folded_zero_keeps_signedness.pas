# Folding x * 0 or x mod 1 of a sint to 0 keeps it signed: comparing it with a word stays signed.
# expect: b0 b0
program foldzero(output);
var s: sint;
var w: word;
begin
  s := 3;
  w := 40000;
  if s * 0 < w then outp(4096, 1) else outp(4096, 0);
  if s mod 1 < w then outp(4096, 1) else outp(4096, 0)
end.
