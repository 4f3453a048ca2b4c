# An 8-bit index is widened before it is added to the array's address.
# expect: w1 w2
program byteindex(output);
var k: sint;
var b: byte;
var w: word;
var ai: array [0..8] of integer;
begin
  k := 0;
  w := 256;
  ai[k] := 1;
  w := ai[0];
  outpw(4096, w);
  b := 1;
  w := 65535;
  ai[b] := 2;
  outpw(4096, ai[1])
end.
