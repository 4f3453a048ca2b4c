# Function calls as operands: the values computed before a call are saved
# around it, and the operands are evaluated from left to right.
program calls(output);
var g: word;
var a: array [0..3] of word;
function bump: word;
begin
  g := g + 1;
  bump := g
end;
function twice(x: word): word;
begin
  twice := x + x
end;
begin
  g := 1;
  a[twice(1)] := g + bump * twice(g);
  if -bump + g > 0 then outp(4096, twice(2) and 15)
end.
