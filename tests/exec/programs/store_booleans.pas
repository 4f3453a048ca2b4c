# A boolean stored into a word becomes -1 (true) or 0 (false), folded or not.
# expect: w65535 w65535 w0 b255
program storebooleans(output);
var w: word;
var b: byte;
var f: boolean;
begin
  f := 1 < 2;
  w := 4660;
  w := f;
  outpw(4096, w);
  w := 1 < 2;
  outpw(4096, w);
  w := 2 < 1;
  outpw(4096, w);
  b := 1 < 2;
  outp(4096, b)
end.
