# Expressions whose right operands nest as deep as the default code's seven
# cells allow, so that -O2 runs out of A, B, D, X and Y and spills: words,
# bytes widened into words, signed values, a call and a port read at the
# deepest point (what waits must survive them), in the main program and in
# a function whose operands lie in its frame.
# input: 77,300
# expect: w5733 w56784 w22 b1 b15 w56341 w252 w1003
program deep(output);
var a: word;
var b: word;
var c: word;
var d: byte;
var e: byte;
var f: integer;
var g: integer;
function twice(n: word): word;
begin
  a := a + 1;
  twice := n * 2
end;
function frame_deep(p: word; q: byte; r: integer): integer;
  var u: word;
  var v: integer;
begin
  u := p + 3;
  v := r - 5;
  frame_deep := p - (u xor (q + (v * twice(q))))
end;
begin
  a := 1000;
  b := 3;
  c := 65000;
  d := 200;
  e := 7;
  f := -300;
  g := 25;
  outpw(4096, a - (b + (c xor (d * (e + twice(e))))));
  outpw(4096, (a + b) * (c - d) xor ((e + f) * (g - a)) + (b * c - d * e));
  outpw(4096, a div (b + (d mod (e + (c and inp(4096))))));
  if f * (g - (a + (b * (c - (d + e))))) < g - (f * (e + (d - (c xor b)))) then
    outp(4096, 1)
  else
    outp(4096, 0);
  outp(4096, d + (e * (d - (e xor (d and e)))));
  outpw(4096, frame_deep(a, d, f));
  outpw(4096, frame_deep(inpw(4096), e, g));
  outpw(4096, a)
end.
