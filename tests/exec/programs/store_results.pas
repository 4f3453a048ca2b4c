# Function results and reals stored into other widths: a real gives its
# integer part, a value stored into a real becomes its integer part with a
# zero fraction.
# expect: w52 w-2 b52 w4660 w7 w-3 w-6 w2 b250
program storeresults(output);
var b: byte;
var w: word;
var i: integer;
var f: boolean;
var r: real;
function fb: byte;
begin
  fb := w
end;
function fs: sint;
begin
  fs := w
end;
function fw: word;
begin
  fw := 4660
end;
function fr: real;
begin
  fr := 7
end;
begin
  w := 4660;
  i := fb;
  outpw(4096, i);
  w := 4862;
  i := fs;
  outpw(4096, i);
  b := fw;
  outp(4096, b);
  r := fw;
  outpw(4096, r);
  w := fr;
  outpw(4096, w);
  i := -3;
  r := i;
  outpw(4096, r);
  r := r + r;
  outpw(4096, r);
  w := 65535;
  f := i < w;
  r := 1;
  r := r + r;
  outpw(4096, r);
  r := 250;
  b := r;
  outp(4096, b)
end.
