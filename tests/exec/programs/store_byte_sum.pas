# The sum of two bytes wraps at 8 bits and is then widened for the word.
# expect: w144
program bytesum(output);
var b: byte;
var w: word;
begin
  b := 200;
  w := 4660;
  w := b + b;
  outpw(4096, w)
end.
