# Tests of the sign bit of words and bytes, loaded and computed: the flags
# of the last instruction serve where it wrote the top byte.
# expect: w4170 w4170 w4298 w6314 w6186 w6182 w5213 w15409 b1
program signbits(output);
var v: array [0..7] of word;
var w: word;
var b: byte;
var i: integer;
var s: sint;
var k: word;
var bits: word;
var f: boolean;
begin
  v[0] := 0;
  v[1] := 1;
  v[2] := 127;
  v[3] := 128;
  v[4] := 255;
  v[5] := 32767;
  v[6] := 32768;
  v[7] := 65535;
  k := 0;
  while k < 8 do
  begin
    w := v[k];
    b := w;
    i := w;
    s := b;
    bits := 0;
    if (w and 32768) <> 0 then bits := bits or 1;
    if (w and 32768) = 0 then bits := bits or 2;
    if ((w + 1) and 32768) <> 0 then bits := bits or 4;
    if ((w shl 1) and 32768) = 0 then bits := bits or 8;
    if ((w xor 255) and 32768) <> 0 then bits := bits or 16;
    if (b and 128) <> 0 then bits := bits or 32;
    if (b and 128) = 0 then bits := bits or 64;
    if ((b + 1) and 128) <> 0 then bits := bits or 128;
    if ((b shr 1) and 128) <> 0 then bits := bits or 256;
    if (wrd(b) and 32768) <> 0 then bits := bits or 512;
    if (i and 32768) <> 0 then bits := bits or 1024;
    if (s and 128) <> 0 then bits := bits or 2048;
    if ((w and 255) and 32768) = 0 then bits := bits or 4096;
    if not ((w and 32768) = 0) and ((b and 128) <> 0) then bits := bits or 8192;
    outpw(4096, bits);
    k := k + 1
  end;
  f := (w and 32768) <> 0;
  if f then outp(4096, 1) else outp(4096, 0)
end.
