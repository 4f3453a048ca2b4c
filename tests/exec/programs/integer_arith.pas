# expect: w-3 w-13 w40 w-7 w25
program intarith(output);
var i: integer;
var j: integer;
begin
  i := 5;
  j := 0 - 8;
  outpw(4096, i + j);
  outpw(4096, j - i);
  outpw(4096, j * j - 24);
  outpw(4096, -i - 2);
  outpw(4096, i * i)
end.
