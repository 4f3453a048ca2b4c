# Products and quotients with constant and variable factors at the edges of
# 8 and 16 bits: powers of two, multiples of 256, constants below 256, the
# general constant, byte factors, computed factors, frame variables, port
# read, and quotients stored through an address.
# input: 7
# expect: w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w21 w256 w0
# expect: w0 w0 w12344 w0 w0 b0 b0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 b0
# expect: b0 w0 w0 w2 w128 w256 w768 w32768 w10 w100 w255 w257 w25173 w65535 w511 w65280 w65528 w479 w3
# expect: w28 w512 w300 w1 w65535 w65532 w5 w1 b4 b6 w0 w0 w0 w0 w1 w1 w1 w0 w1
# expect: w1 w0 b0 b1 w1 w17 w510 w32640 w65280 w64768 w32768 w2550 w25500 w65025 w65535 w62123 w65281 w64769 w256
# expect: w63496 w56609 w765 w1806 w0 w10964 w65025 w32768 w65280 w1275 w1 b252 b250 w127 w0 w0 w0 w1 w255
# expect: w255 w0 w255 w0 w25 b63 b7 w88 w2294 w512 w32768 w0 w0 w0 w2560 w25600 w65280 w256 w21760
# expect: w65280 w65280 w0 w63488 w57088 w768 w1813 w256 w0 w0 w65280 w32254 w0 w0 b0 b0 w128 w1 w0
# expect: w0 w0 w0 w256 w0 w256 w1 w25 b0 b0 w89 w2565 w65534 w65408 w65280 w64768 w32768 w65526 w65436
# expect: w32513 w32511 w7595 w32769 w32257 w256 w8 w32289 w32765 w32782 w0 w10964 w32513 w65280 w32768 w1275 w1 b252 b250
# expect: w16383 w127 w63 w0 w1 w255 w4095 w0 w32767 w127 w3276 b63 b7 w10922 w32762 w0 w0 w0 w0
# expect: w0 w0 w0 w32768 w32768 w32768 w32768 w32768 w0 w0 w32768 w32768 w32789 w256 w0 w0 w32768 w254 w0
# expect: w0 b0 b0 w16384 w128 w64 w1 w0 w0 w0 w0 w32768 w128 w3276 b0 b0 w10923 w0 w65534
# expect: w65408 w65280 w64768 w32768 w65526 w65436 w65281 w65279 w40363 w1 w65025 w256 w8 w65057 w65533 w14 w0 w10964 w65281
# expect: w65535 w0 w1275 w1 b252 b250 w32767 w255 w127 w1 w1 w255 w4095 w0 w65535 w0 w6553 b63 b7
# expect: w21846 w65530 w24690 w7296 w14592 w43776 w32768 w57914 w54852 w2247 w26937 w54509 w53191 w16839 w50944 w32312 w15015 w37035 w20900
# expect: w14848 w17100 w48305 w0 w53190 w285 w177 b228 b86 w6172 w48 w24 w0 w1 w57 w57 w0 w12345 w105
# expect: w1234 b14 b1 w4119 w40857 w65506 w64768 w32768 w32768 w6 w1792
program products(output);
var v: array [0..7] of word;
var q: array [0..7] of word;
var i: word;
var w: word;
var u: word;
var b: byte;
var n: integer;
var m: integer;
function scaled(x: word; y: byte): word;
var t: word;
begin
  t := x * 10;
  scaled := t + x * y + (t mod 7) + y * 3
end;
begin
  v[0] := 0; v[1] := 1; v[2] := 255; v[3] := 256;
  v[4] := 32767; v[5] := 32768; v[6] := 65535; v[7] := 12345;
  i := 0;
  while i < 8 do
  begin
    w := v[i];
    b := w;
    u := v[7 - i];
    outpw(4096, w * 2);
    outpw(4096, w * 128);
    outpw(4096, w * 256);
    outpw(4096, w * 768);
    outpw(4096, w * 32768);
    outpw(4096, w * 10);
    outpw(4096, w * 100);
    outpw(4096, w * 255);
    outpw(4096, w * 257);
    outpw(4096, w * 25173);
    outpw(4096, w * 65535);
    outpw(4096, w * 511);
    outpw(4096, w * 65280);
    outpw(4096, w * 65528);
    outpw(4096, 479 * w);
    outpw(4096, 3 * w);
    outpw(4096, (w + 3) * 7);
    outpw(4096, (w + 1) * 256);
    outpw(4096, b * 300);
    outpw(4096, b * w);
    outpw(4096, w * u);
    outpw(4096, (w + 1) * (u - 1));
    outpw(4096, wrd(b) * 5);
    outpw(4096, b * b);
    outp(4096, b * 4);
    outp(4096, b * 6);
    outpw(4096, w div 2);
    outpw(4096, w div 256);
    outpw(4096, w div 512);
    outpw(4096, w div 32768);
    outpw(4096, w mod 2);
    outpw(4096, w mod 256);
    outpw(4096, w mod 4096);
    outpw(4096, w mod 1);
    outpw(4096, w div 1);
    outpw(4096, w mod 255);
    outpw(4096, w div 10);
    outp(4096, b div 4);
    outp(4096, b mod 8);
    q[i] := w mod 7;
    q[i mod 8] := q[i] + w div 3;
    outpw(4096, q[i]);
    outpw(4096, scaled(w, b));
    i := i + 1
  end;
  n := -3;
  m := -32768;
  outpw(4096, n * 10);
  outpw(4096, n * 256);
  outpw(4096, n * m);
  outpw(4096, m * 3);
  outpw(4096, n * -2);
  outpw(4096, wrd(inp(4096)) * 256)
end.
