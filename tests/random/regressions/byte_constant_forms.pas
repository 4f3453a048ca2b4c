# With a constant operand, 8-bit operations still wrap at 8 bits (also in the -O forms).
# expect: w255 w0 w44 b1
program byteconst(output);
var c: char;
var b: byte;
var k: byte;
var n: byte;
begin
  c := 0;
  outpw(4096, c - 1);
  outpw(4096, chr(1) shl 8);
  b := 200;
  outpw(4096, b + 100);
  n := 0;
  k := 0;
  while k < 3 do
  begin
    if k shl 7 >= 1 then n := n + 1;
    k := k + 1
  end;
  outp(4096, n)
end.
