# div and mod of constants: unsigned for two unsigned literals, truncating
# toward zero when one is signed (a negated literal), the remainder with the
# dividend's sign; -32768 div -1 wraps to -32768.
# expect: w5714 w2 w-3 w-1 w1 w-3 w-32768 w0 w32765 w-3
program folddivision(output);
begin
  outpw(4096, 40000 div 7);
  outpw(4096, 40000 mod 7);
  outpw(4096, -7 div 2);
  outpw(4096, -7 mod 2);
  outpw(4096, 7 mod -2);
  outpw(4096, 7 div -2);
  outpw(4096, -32768 div -1);
  outpw(4096, -32768 mod -1);
  outpw(4096, -(2 + 3) div 2);
  outpw(4096, -(7) div 2)
end.
