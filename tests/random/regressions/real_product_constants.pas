# A real product by two word constants is not folded into one product by their 16-bit product
# under -O: 79 / 176 / 16 * 40550 * 96 multiplies by -24986.0 and then by 96.0.
# expect: w63800 w8064
program realconst(output);
const c2 = 79;
var gr2: real;
begin
  gr2 := c2 / 176 / 16 * 40550 * 96;
  outpw(4096, gr2);
  outpw(4096, gr2 * 256 * 256)
end.
