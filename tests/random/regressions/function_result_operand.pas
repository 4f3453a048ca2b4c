# Inside a function's body its name reads the result, also as an operand.
# expect: b1 w4
program resultread(output);
var w: word;
function f(x: word): word;
begin
  f := x;
  f := f + 1;
  if f = 4 then outp(4096, 1)
end;
begin
  w := f(3);
  outpw(4096, w)
end.
