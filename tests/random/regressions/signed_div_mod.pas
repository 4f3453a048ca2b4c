# div and mod of signed values truncate toward zero; a word meeting a negated literal is signed.
# expect: w65533 w65535 w0 w0
program sdivmod(output);
const seven = 7;
var i: integer;
var s: sint;
var w: word;
begin
  i := -7;
  outpw(4096, i div 2);
  outpw(4096, i mod 2);
  outpw(4096, seven mod -1);
  s := 0;
  w := (s + -1) div 2;
  outpw(4096, w)
end.
