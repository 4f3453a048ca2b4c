# A real parameter's slot holds four bytes: storing a whole real into it
# keeps the parameter beside it intact.
# expect: w11 w7 w8
program realparam(output);
procedure q(a: word; r: real);
begin
  r := 7;
  outpw(4096, a);
  outpw(4096, r);
  r := r + 1;
  outpw(4096, r)
end;
begin
  q(11, 3)
end.
