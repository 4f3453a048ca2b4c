# A folded comparison is a boolean like a computed one: widened to 0 or 1
# inside an expression, compared as a byte with another boolean, sign-
# extended when written to a word port.
# expect: w1 w1 w40001 b1 b0 w-1 w1
program foldbooleans(output);
var x: word;
var flag: boolean;
begin
  x := 40000;
  flag := x > 5;
  outpw(4096, ord(1 < 2));
  outpw(4096, wrd(2 > 1));
  outpw(4096, x + (1 < 2));
  if flag = (1 < 2) then outp(4096, 1) else outp(4096, 0);
  if flag <> (2 > 1) then outp(4096, 1) else outp(4096, 0);
  outpw(4096, 1 < 2);
  outpw(4096, chr(3 = 3))
end.
