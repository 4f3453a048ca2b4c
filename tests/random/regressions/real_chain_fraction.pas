# A real quotient keeps its fraction when a non-real operand follows it: c / 4 / k is 0.25 and
# x / 16 * inp(p) / 16 is 3.5 * 3 / 16.
# input: 3
# expect: w64 w168
program realfrac(output);
var c: char;
var k: byte;
var x: word;
var r: real;
begin
  c := 1;
  k := 1;
  r := c / 4 / k;
  outpw(4096, r * 256);
  x := 56;
  r := x / 16 * inp(4096) / 16;
  outpw(4096, r * 256)
end.
