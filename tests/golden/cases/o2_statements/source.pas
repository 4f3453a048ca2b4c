program statements(output);
var a: array [0..9] of word;
var c: array [0..9] of byte;
var w: word;
var b: byte;
var k: sint;
begin
  b := 0;
  w := 300;
  k := -2;
  a[b] := w * 25 + k;
  c[3] := w + 1;
  w := a[0] div 7 + a[0] mod 7;
  w := (w shl 3) xor (w shr 9);
  b := b + 1;
  outpw(4096, w);
  outp(4096 + b, c[3])
end.
