# Port writes: outpw widens an 8-bit value by its signedness, and an 8-bit
# or real port address is used as a 16-bit address ($0010 is plain memory).
# expect: w200 w-5 b77 w4660 b5 w-2
program storeports(output);
var b: byte;
var s: sint;
var w: word;
var pa: byte;
var r: real;
begin
  b := 200;
  w := 4660;
  outpw(4096, b);
  s := -5;
  w := 4660;
  outpw(4096, s);
  pa := 16;
  w := 4660;
  outp(pa, 77);
  outp(4096, inp(pa));
  outpw(pa, w);
  outpw(4096, inpw(pa));
  r := 4096;
  outp(r, 5);
  r := -2;
  outpw(4096, r)
end.
