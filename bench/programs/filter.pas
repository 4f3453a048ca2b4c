# A fixed-point low-pass filter: y (8.8 fixed point) follows 32 pseudo-random
# samples x (0..255) as y := y - y/4 + x*64, that is y := 3/4 y + 1/4 (x*256).
# Writes the integer part of y after each sample, then the final y.
# expect: b38 b88 b85 b107 b84 b84 b126 b113 b115 b106 b105 b94 b114 b147 b142 b120 b141 b141 b140 b113 b96 b113 b148 b120 b119 b89 b105 b124 b122 b137 b125 b123 w31656
program filter(output);
var seed: word;
var x: word;
var y: word;
var n: word;
begin
  seed := 1;
  y := 0;
  n := 0;
  while n < 32 do
  begin
    seed := seed * 25173 + 13849;
    x := seed shr 8;
    y := y - (y shr 2) + (x shl 6);
    outp(4096, y shr 8);
    n := n + 1
  end;
  outpw(4096, y)
end.
