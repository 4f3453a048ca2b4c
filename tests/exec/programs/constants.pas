# expect: w10 w25 w11
program consts(output);
const ten = 10;
const five = 5;
var x: word;
begin
  outpw(4096, ten);
  x := five * five;
  outpw(4096, x);
  ten := 11;
  outpw(4096, ten)
end.
