# Signed division and remainder by powers of two: the quotient rounded
# toward 0 and the remainder with the sign of the dividend, at the edges.
# expect: w-32768 w0 w-16384 w0 w-8192 w0 w-4096 w0 w-128 w0 w-64 w0 w-2 w0
# expect: w-32767 w0 w-16383 w-1 w-8191 w-3 w-4095 w-7 w-127 w-255 w-63 w-511 w-1 w-16383
# expect: w-257 w0 w-128 w-1 w-64 w-1 w-32 w-1 w-1 w-1 w0 w-257 w0 w-257
# expect: w-256 w0 w-128 w0 w-64 w0 w-32 w0 w-1 w0 w0 w-256 w0 w-256
# expect: w-255 w0 w-127 w-1 w-63 w-3 w-31 w-7 w0 w-255 w0 w-255 w0 w-255
# expect: w-8 w0 w-4 w0 w-2 w0 w-1 w0 w0 w-8 w0 w-8 w0 w-8
# expect: w-7 w0 w-3 w-1 w-1 w-3 w0 w-7 w0 w-7 w0 w-7 w0 w-7
# expect: w-1 w0 w0 w-1 w0 w-1 w0 w-1 w0 w-1 w0 w-1 w0 w-1
# expect: w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0
# expect: w1 w0 w0 w1 w0 w1 w0 w1 w0 w1 w0 w1 w0 w1
# expect: w7 w0 w3 w1 w1 w3 w0 w7 w0 w7 w0 w7 w0 w7
# expect: w8 w0 w4 w0 w2 w0 w1 w0 w0 w8 w0 w8 w0 w8
# expect: w255 w0 w127 w1 w63 w3 w31 w7 w0 w255 w0 w255 w0 w255
# expect: w256 w0 w128 w0 w64 w0 w32 w0 w1 w0 w0 w256 w0 w256
# expect: w32767 w0 w16383 w1 w8191 w3 w4095 w7 w127 w255 w63 w511 w1 w16383
program signeddiv(output);
var v: array [0..14] of integer;
var n: integer;
var k: word;
begin
  v[0] := -32768;
  v[1] := -32767;
  v[2] := -257;
  v[3] := -256;
  v[4] := -255;
  v[5] := -8;
  v[6] := -7;
  v[7] := -1;
  v[8] := 0;
  v[9] := 1;
  v[10] := 7;
  v[11] := 8;
  v[12] := 255;
  v[13] := 256;
  v[14] := 32767;
  k := 0;
  while k < 15 do
  begin
    n := v[k];
    outpw(4096, n div 1);
    outpw(4096, n mod 1);
    outpw(4096, n div 2);
    outpw(4096, n mod 2);
    outpw(4096, n div 4);
    outpw(4096, n mod 4);
    outpw(4096, n div 8);
    outpw(4096, n mod 8);
    outpw(4096, n div 256);
    outpw(4096, n mod 256);
    outpw(4096, n div 512);
    outpw(4096, n mod 512);
    outpw(4096, n div 16384);
    outpw(4096, n mod 16384);
    k := k + 1
  end
end.
