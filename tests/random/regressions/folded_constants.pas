# Folding (-O) must not change what constant expressions mean: words are unsigned, shr of a word
# is logical, and a folded comparison is a boolean like a computed one (true is $FF).
# expect: b1 b0 b0 w21735 w22972 b0
program folding(output);
var w: word;
var f: boolean;
var g: boolean;
begin
  if 0 < 37496 then outp(4096, 1) else outp(4096, 0);
  if not (0 < 1) then outp(4096, 1) else outp(4096, 0);
  w := 1;
  f := 1 <> 0;
  g := (w > 0) xor f;
  if g then outp(4096, 1) else outp(4096, 0);
  outpw(4096, 43471 shr 1);
  outpw(4096, 3 * 15315 div 2);
  if 0 > 0 - 1 then outp(4096, 1) else outp(4096, 0)
end.
