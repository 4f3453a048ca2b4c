# A literal adapts to an 8-bit operand on its right as it does on its left.
# expect: w0 w255 w65408 b0
program leftlit(output);
var c: char;
var s: sint;
var b: byte;
var w: word;
begin
  c := 255;
  w := 1 + c;
  outpw(4096, w);
  c := 1;
  w := 0 - c;
  outpw(4096, w);
  s := 1;
  w := 127 + s;
  outpw(4096, w);
  b := 200;
  if 100 + b > 255 then outp(4096, 1) else outp(4096, 0)
end.
