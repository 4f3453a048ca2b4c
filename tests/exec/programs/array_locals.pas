# A local array's last element lies inside its own storage, clear of the
# local declared before it.
# expect: w5 w9 w1 w2 b3
program localarrays(output);
procedure p;
var k: integer;
var t: array [0..2] of integer;
var m: byte;
begin
  k := 5;
  t[2] := 9;
  outpw(4096, k);
  outpw(4096, t[2]);
  t[0] := 1;
  t[1] := 2;
  m := 3;
  outpw(4096, t[0]);
  outpw(4096, t[1]);
  outp(4096, m)
end;
begin
  p
end.
