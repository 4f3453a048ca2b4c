# Port reads happen in source order under -O too: -inp(a) + inp(b) is not turned into
# inp(b) - inp(a), and the reads inside negations, sums and products keep their order.
# input: 1,2,10,3
# expect: w1 w239
program portorder(output);
var w: integer;
var b, c, d, e: byte;
begin
  w := -inp(4096) + inp(4101);
  outpw(4096, w);
  b := 5;
  c := 9;
  d := 4;
  e := 1;
  w := -(inp(4096) - b + 2) + chr(c - d) * (e - inp(4097));
  outpw(4096, w)
end.
