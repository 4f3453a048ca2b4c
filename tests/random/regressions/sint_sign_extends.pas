# A sint is sign-extended when it is stored into a 16-bit variable, written by outpw or compared.
# expect: w65408 w65408 b1
program sintwiden(output);
var s: sint;
var w: word;
var i: integer;
begin
  s := 128;
  w := s;
  outpw(4096, w);
  outpw(4096, s);
  i := s;
  if i < 0 then outp(4096, 1) else outp(4096, 0)
end.
