# Reals in every place they live: global array elements (constant and
# computed index), a function's real result, a local real, a real parameter
# (which carries the whole real: 3.5 + 3.5 is 7), and shifts of a real quotient, which
# double or halve it (shr arithmetic: -3.5 shr 1 is -1.75).
# expect: w320 w96 w416 w896 w192 w384 w7 w7 w448 w-448 w2
program realstorage(output);
var ra: array [0..3] of real;
var k: word;
var r: real;
var i: integer;
function half(a: word): real;
begin
  half := a / 2
end;
procedure loc(a: word);
var lr: real;
begin
  lr := a / 4;
  outpw(4096, lr * 256);
  lr := lr + lr;
  outpw(4096, lr * 256)
end;
procedure par(p: real);
begin
  outpw(4096, p + p)
end;
begin
  ra[1] := 5 / 4;
  k := 2;
  ra[k] := 3 / 8;
  outpw(4096, ra[1] * 256);
  outpw(4096, ra[k] * 256);
  outpw(4096, (ra[1] + ra[2]) * 256);
  r := half(7);
  outpw(4096, r * 256);
  loc(3);
  par(r);
  k := 7;
  r := (k / 2) shl 1;
  outpw(4096, r);
  r := (k / 2) shr 1;
  outpw(4096, r * 256);
  i := -7;
  r := (i / 2) shr 1;
  outpw(4096, r * 256);
  r := ra[1] + ra[k - 5] * 4;
  outpw(4096, r)
end.
