# Shapes the register code generator compiles its own way: loops tested after
# their body, bit tests, byte and word increments, elements at an offset from a
# variable index, an element stored from another element, byte stores of word
# sums, short-circuit conditions, calls as operands and a port address
# computed at run time.
# expect: w7 w2407 b253 b3 b0 w7 w65535 b1 w20 b253
program shapes(output);
var a: array [0..9] of word;
var c: array [0..9] of byte;
var i: word;
var n: word;
var b: byte;
var s: integer;
function twice(x: word): word;
begin
  twice := x + x
end;
begin
  i := 0;
  while i < 10 do
  begin
    a[i] := i * 300 + 7;
    c[i] := i + 250;
    i := i + 1
  end;
  i := 9;
  while i > 0 do
  begin
    a[i] := a[i - 1];
    i := i - 1
  end;
  outpw(4096, a[1]);
  outpw(4096, a[9]);
  outp(4096, c[3]);
  outp(4096, c[9]);
  n := 0;
  b := 255;
  b := b + 1;
  outp(4096, b);
  s := -3;
  repeat
    if (n and 4) <> 0 then s := s + 2 else s := s - 1;
    n := n + 1
  until (n >= 7) or (s > 5);
  outpw(4096, n);
  outpw(4096, s);
  if (s < 0) and (n <> 3) then outp(4096, 1) else outp(4096, 0);
  n := twice(n) + twice(3);
  outpw(4096, n);
  outp(4096 + (n and 1), c[(n and 3) + 2] + 1)
end.
