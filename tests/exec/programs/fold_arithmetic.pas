# Sums, differences, products, complements and bitwise operators of
# constants wrap at 16 bits.
# expect: w-32768 w-1 w24464 w-6 w14 w8 w14 w6 w-5 w5 w7
program foldarith(output);
begin
  outpw(4096, 32767 + 1);
  outpw(4096, 2 - 3);
  outpw(4096, 300 * 300);
  outpw(4096, not 5);
  outpw(4096, 2 + 3 * 4);
  outpw(4096, 12 and 10);
  outpw(4096, 12 or 10);
  outpw(4096, 12 xor 10);
  outpw(4096, -(2 + 3));
  outpw(4096, - - 5);
  outpw(4096, 10 - 8 + 5)
end.
