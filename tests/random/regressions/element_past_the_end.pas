# An element past an array's end is an element of the array declared after it (as1[13] is as2[4]):
# the store before the read is no dead store (found by the random test, seed 58).
# expect: b1
program random(output);
var as1: array [0..8] of sint;
var as2: array [0..8] of sint;
begin
  as2[4] := 1;
  outp(4096, as1[13]);
  as2[4] := 0
end.
