# Folding keeps the width and signedness of every operation: an 8-bit
# negation wraps before it is widened, a dropped sint 0 still made the sum
# signed, and operands are regrouped only where no partial result would
# wrap at 8 bits.
# expect: w1255 w1255 w745 w65480 w600 w54464 w1244 b1 b1
program foldwidths(output);
var b: byte;
var c: byte;
var s: sint;
var w: word;
begin
  w := 1000;
  b := 1;
  outpw(4096, w + -b);
  outpw(4096, -b + w);
  outpw(4096, w - -b);
  w := 200;
  s := 0;
  outpw(4096, chr(w) + s * 0);
  b := 200;
  c := 100;
  outpw(4096, b + 300 + c);
  b := 2;
  c := 200;
  outpw(4096, b * 300 * c);
  w := 1000;
  b := 200;
  c := 100;
  outpw(4096, (w + b) + (b + c));
  if 0 * s > 166 then outp(4096, 1) else outp(4096, 0);
  if s * 1 - 1 < 0 then outp(4096, 1) else outp(4096, 0)
end.
