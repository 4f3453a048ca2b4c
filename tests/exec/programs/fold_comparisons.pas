# Comparisons and boolean operators of constants: unsigned unless an operand
# is signed, correct over the whole range, true is $FF and false $00 with or
# without folding.
# expect: b255 b0 b255 b0 b0 b255 b0 b255 b255 b255 b0 b0 b255 b1
program foldcompare(output);
begin
  outp(4096, 40000 > 5);
  outp(4096, 65535 < 1);
  outp(4096, -1 < 1);
  outp(4096, 30000 < -30000);
  outp(4096, -30000 >= 30000);
  outp(4096, 65535 = -1);
  outp(4096, not (1 < 2));
  outp(4096, not (2 < 1));
  outp(4096, (1 < 2) and (3 = 3));
  outp(4096, (1 = 1) xor (1 = 2));
  outp(4096, (1 = 1) xor (2 = 2));
  outp(4096, (1 = 2) or not (1 = 1));
  outp(4096, 3 <= 3);
  if 40000 > 5 then outp(4096, 1) else outp(4096, 2)
end.
