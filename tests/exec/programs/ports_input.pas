# input: 7,300,5
# expect: b14 w301 w5
program ports(output);
var b: byte;
var w: word;
begin
  b := inp(4096);
  outp(4096, b + b);
  w := inpw(4096);
  outpw(4096, w + 1);
  w := inp(4096);
  outpw(4096, w)
end.
