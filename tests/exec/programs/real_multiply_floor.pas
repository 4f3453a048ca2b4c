# A real product keeps the middle 32 bits of the 64-bit two's-complement
# product: the fraction is rounded toward minus infinity. -102.625 * 0.2
# (0.2 is $00003333) gives $FFEB79AE, the folded and the computed product
# alike; a product by 256 twice brings the low word up to the high word.
# expect: w-21 w31150 w31150
program realmulfloor(output);
var r, s, t, k: real;
begin
  r := -821 / 8;
  s := 1 / 5;
  k := 256;
  t := s * r;
  outpw(4096, t);
  outpw(4096, t * k * k);
  t := r * s * 256 * 256;
  outpw(4096, t)
end.
