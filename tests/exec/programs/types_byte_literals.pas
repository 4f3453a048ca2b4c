# A decimal literal next to a byte is an 8-bit constant only when it fits
# 0..255; a larger one widens the byte, so the sum or comparison is 16-bit.
# expect: w44 w400 w144 w99 w356 w400 w99 b0 b255 b255 b1
program bytelits(output);
var b: byte;
var c: byte;
begin
  b := 100;
  outpw(4096, b + 200);
  outpw(4096, b + 300);
  outpw(4096, b + 200 + 100);
  outpw(4096, b + 255);
  outpw(4096, b + 256);
  outpw(4096, 300 + b);
  outpw(4096, b + 65535);
  c := 44;
  outp(4096, c = 300);
  c := 255;
  outp(4096, c < 256);
  outp(4096, c = 255);
  if c < 300 then outp(4096, 1) else outp(4096, 0)
end.
