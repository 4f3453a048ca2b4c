# Every literal of a chain of multiplicative operators adapts, not only the last one.
# expect: w144 w144 w65408 w0
program chainlit(output);
var b: byte;
var s: sint;
var k: byte;
var w: word;
begin
  b := 200;
  w := b * 2 * 1;
  outpw(4096, w);
  w := b * 2 div 1;
  outpw(4096, w);
  s := 1;
  w := s * 128 shl 0;
  outpw(4096, w);
  k := 1;
  w := k shl 8 shr 1;
  outpw(4096, w)
end.
