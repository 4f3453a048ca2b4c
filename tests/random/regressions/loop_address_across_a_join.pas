# An element's address computed before a boolean value that needs a join
# (two paths to the store): the store after the join uses the address the
# loop keeps in a register.
# expect: b1 b1 b1
program loopjoin(output);
var gb1: byte;
var gc1: char;
var af1: array [0..8] of boolean;
var k1: integer;
begin
  k1 := 0;
  gb1 := 1;
  gc1 := 5;
  while k1 < 2 do
    begin
      af1[k1] := gc1 > 0;
      k1 := k1 + 1
    end;
  outp(4096, gb1);
  outp(4096, ord(af1[0]));
  outp(4096, ord(af1[1]))
end.
