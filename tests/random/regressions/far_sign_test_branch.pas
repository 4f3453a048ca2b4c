# A branch on the sign of a value that must reach past code of unknown length
# (a real assignment) is turned into its inverse over a jump.
# expect: b1 b0
program farsign(output);
var gr1: real;
var as1: array [0..8] of sint;
begin
  as1[1] := 0;
  if 0 mod 1 <= as1[1] then
    gr1 := 0;
  outp(4096, 1);
  as1[2] := -5;
  if as1[2] >= 0 then
    gr1 := 1;
  outp(4096, 0)
end.
