# x mod 255 of unsigned words at the edges of its digit-sum computation
# (multiples of 255, 255 * 256, the largest word), and a running remainder.
# expect: w0 w1 w254 w0 w1 w254 w0 w1 w0 w127 w128 w254 w254 w0 w254 w0 w45
program remainder(output);
var v: array [0..15] of word;
var k: word;
var s: word;
begin
  v[0] := 0;
  v[1] := 1;
  v[2] := 254;
  v[3] := 255;
  v[4] := 256;
  v[5] := 509;
  v[6] := 510;
  v[7] := 511;
  v[8] := 765;
  v[9] := 32767;
  v[10] := 32768;
  v[11] := 65024;
  v[12] := 65279;
  v[13] := 65280;
  v[14] := 65534;
  v[15] := 65535;
  k := 0;
  while k < 16 do
  begin
    outpw(4096, v[k] mod 255);
    k := k + 1
  end;
  s := 0;
  k := 0;
  while k < 300 do
  begin
    s := (s + k * 7) mod 255;
    k := k + 1
  end;
  outpw(4096, s)
end.
