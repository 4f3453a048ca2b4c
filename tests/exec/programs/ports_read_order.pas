# Port reads happen in source order, with and without -O: -inp(a) + inp(b)
# reads a first although -O would turn it into a subtraction, and so do the
# negations, sums and products around the reads of the second expression.
# in-ports: 7100-71FF
# out-ports: 7000-70FF
# input: 1,2,10,3
# expect: 28672:w1 28672:w239
program portorder(output);
var w: integer;
var b, c, d, e: byte;
begin
  w := -inp(28928) + inp(28933);
  outpw(28672, w);
  b := 5;
  c := 9;
  d := 4;
  e := 1;
  w := -(inp(28928) - b + 2) + chr(c - d) * (e - inp(28929));
  outpw(28672, w)
end.
