# Each argument is fitted to its parameter before it is pushed: an 8-bit
# value for a 16-bit (or real) parameter is widened by its signedness, a
# 16-bit value for a byte parameter gives its low byte, and a real passes
# its integer part. The register an argument lands in holds $FF.. from the
# statement before, so a missing widening would show.
# expect: w200 w65535 w200 w65535 w-5 b2 w200 w-5 w-5 w3 w200
program args(output);
var b: byte;
var s: sint;
var w: word;
var r: real;
var x: integer;
procedure put(v: integer);
begin
  outpw(4096, v)
end;
procedure put2(a: word; v: integer);
begin
  outpw(4096, a);
  outpw(4096, v)
end;
procedure putb(a: integer; v: byte);
begin
  outp(4096, v)
end;
procedure putr(a: word; v: real);
begin
  outpw(4096, v)
end;
function f(a: word; v: integer): integer;
begin
  f := v
end;
begin
  b := 200;
  s := -5;
  put(b);
  w := 65535;
  put2(w, b);
  w := 65535;
  put2(w, s);
  w := 258;
  putb(1, w);
  w := 65535;
  putr(w, b);
  w := 65535;
  putr(w, s);
  w := 65535;
  x := f(w, s);
  outpw(4096, x);
  r := 7 / 2;
  putr(1, r);
  w := 65535;
  outpw(4096, f(w, b))
end.
