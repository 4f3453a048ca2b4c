# Comparisons with 0 on either side in every width and sign, of values loaded
# and computed (a sum that overflows leaves V set), stored as booleans too.
# expect: w9882 b0 b1 w59628 b1 b0 w10476 b1 b0 w10476 b1 b0 w10476 b1 b0 w10476 b1 b0 w2284 b1 b0 w26266 b0 b1
# expect: w59628 b1 b0 w10476 b1 b0 w10476 b1 b0 w6380 b1 b0 w6947 b0 b1 w19235 b0 b1 w9882 b0 b1 w59628 b1 b0
# expect: w10476 b1 b0 w10476 b1 b0 w2284 b1 b0 w26266 b0 b1 w59628 b1 b0 w6380 b1 b0 w6947 b0 b1 w19235 b0 b1 w0
program zerocompares(output);
var w1: array [0..6] of word;
var i1: array [0..6] of integer;
var b1: array [0..6] of byte;
var s1: array [0..6] of sint;
var wv: word;
var iv: integer;
var bv: byte;
var sv: sint;
var bits: word;
var k: word;
var f: boolean;
begin
  w1[0] := 0;
  w1[1] := 1;
  w1[2] := 255;
  w1[3] := 256;
  w1[4] := 32767;
  w1[5] := 32768;
  w1[6] := 65535;
  i1[0] := 0;
  i1[1] := 1;
  i1[2] := 255;
  i1[3] := 256;
  i1[4] := 32767;
  i1[5] := -32768;
  i1[6] := -1;
  b1[0] := 0;
  b1[1] := 1;
  b1[2] := 127;
  b1[3] := 128;
  b1[4] := 255;
  s1[0] := 0;
  s1[1] := 1;
  s1[2] := 127;
  s1[3] := -128;
  s1[4] := -1;
  k := 0;
  while k < 7 do
  begin
    wv := w1[k];
    bits := 0;
    if wv < 0 then bits := bits or 1;
    if wv <= 0 then bits := bits or 2;
    if wv > 0 then bits := bits or 4;
    if wv >= 0 then bits := bits or 8;
    if wv = 0 then bits := bits or 16;
    if wv <> 0 then bits := bits or 32;
    if 0 < wv then bits := bits or 64;
    if 0 <= wv then bits := bits or 128;
    if 0 > wv then bits := bits or 256;
    if 0 >= wv then bits := bits or 512;
    if 0 = wv then bits := bits or 1024;
    if 0 <> wv then bits := bits or 2048;
    if wv + 1 < 0 then bits := bits or 4096;
    if wv + 1 > 0 then bits := bits or 8192;
    if wv - 1 <= 0 then bits := bits or 16384;
    if wv - 1 = 0 then bits := bits or 32768;
    outpw(4096, bits);
    f := wv > 0;
    if f then outp(4096, 1) else outp(4096, 0);
    f := (wv < 0) or (wv = 0);
    if f then outp(4096, 1) else outp(4096, 0);
    k := k + 1
  end;
  k := 0;
  while k < 7 do
  begin
    iv := i1[k];
    bits := 0;
    if iv < 0 then bits := bits or 1;
    if iv <= 0 then bits := bits or 2;
    if iv > 0 then bits := bits or 4;
    if iv >= 0 then bits := bits or 8;
    if iv = 0 then bits := bits or 16;
    if iv <> 0 then bits := bits or 32;
    if 0 < iv then bits := bits or 64;
    if 0 <= iv then bits := bits or 128;
    if 0 > iv then bits := bits or 256;
    if 0 >= iv then bits := bits or 512;
    if 0 = iv then bits := bits or 1024;
    if 0 <> iv then bits := bits or 2048;
    if iv + 1 < 0 then bits := bits or 4096;
    if iv + 1 > 0 then bits := bits or 8192;
    if iv - 1 <= 0 then bits := bits or 16384;
    if iv - 1 = 0 then bits := bits or 32768;
    outpw(4096, bits);
    f := iv > 0;
    if f then outp(4096, 1) else outp(4096, 0);
    f := (iv < 0) or (iv = 0);
    if f then outp(4096, 1) else outp(4096, 0);
    k := k + 1
  end;
  k := 0;
  while k < 5 do
  begin
    bv := b1[k];
    bits := 0;
    if bv < 0 then bits := bits or 1;
    if bv <= 0 then bits := bits or 2;
    if bv > 0 then bits := bits or 4;
    if bv >= 0 then bits := bits or 8;
    if bv = 0 then bits := bits or 16;
    if bv <> 0 then bits := bits or 32;
    if 0 < bv then bits := bits or 64;
    if 0 <= bv then bits := bits or 128;
    if 0 > bv then bits := bits or 256;
    if 0 >= bv then bits := bits or 512;
    if 0 = bv then bits := bits or 1024;
    if 0 <> bv then bits := bits or 2048;
    if bv + 1 < 0 then bits := bits or 4096;
    if bv + 1 > 0 then bits := bits or 8192;
    if bv - 1 <= 0 then bits := bits or 16384;
    if bv - 1 = 0 then bits := bits or 32768;
    outpw(4096, bits);
    f := bv > 0;
    if f then outp(4096, 1) else outp(4096, 0);
    f := (bv < 0) or (bv = 0);
    if f then outp(4096, 1) else outp(4096, 0);
    k := k + 1
  end;
  k := 0;
  while k < 5 do
  begin
    sv := s1[k];
    bits := 0;
    if sv < 0 then bits := bits or 1;
    if sv <= 0 then bits := bits or 2;
    if sv > 0 then bits := bits or 4;
    if sv >= 0 then bits := bits or 8;
    if sv = 0 then bits := bits or 16;
    if sv <> 0 then bits := bits or 32;
    if 0 < sv then bits := bits or 64;
    if 0 <= sv then bits := bits or 128;
    if 0 > sv then bits := bits or 256;
    if 0 >= sv then bits := bits or 512;
    if 0 = sv then bits := bits or 1024;
    if 0 <> sv then bits := bits or 2048;
    if sv + 1 < 0 then bits := bits or 4096;
    if sv + 1 > 0 then bits := bits or 8192;
    if sv - 1 <= 0 then bits := bits or 16384;
    if sv - 1 = 0 then bits := bits or 32768;
    outpw(4096, bits);
    f := sv > 0;
    if f then outp(4096, 1) else outp(4096, 0);
    f := (sv < 0) or (sv = 0);
    if f then outp(4096, 1) else outp(4096, 0);
    k := k + 1
  end;
  outpw(4096, 0)
end.
