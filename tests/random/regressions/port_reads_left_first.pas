# Two port reads in one expression happen left operand first, also where the right operand is
# the one an operation would rather compute first; a lone read may move past plain variables.
# input: 4099,44602,19569,60072,35039,10006
# expect: b201 w1025 b1 b1
program readorder(output);
var w: word;
var k: word;
var f: boolean;
begin
  k := 7;
  outp(4096, inp(4096) - inp(4096));
  w := inpw(4096) - (k + k * k);
  outpw(4096, w and 1029);
  f := inp(4096) < inp(4096);
  outp(4096, chr(f));
  outp(4096, chr(inp(4096) > k))
end.
