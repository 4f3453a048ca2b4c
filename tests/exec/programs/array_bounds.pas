# An array [L..N] holds the elements 0..N: its last element does not
# overlap the variable declared after it, and [1..0] holds element 0.
# expect: w1111 w2222 b5 b6 w3 w7 w3333 w4444
program bounds(output);
var a: array [1..3] of word;
var after: word;
var c: array [0..4] of byte;
var cafter: byte;
var e: array [1..0] of word;
var z: word;
var b: byte;
var w: word;
var r: real;
begin
  after := 1111;
  a[3] := 2222;
  outpw(4096, after);
  outpw(4096, a[3]);
  cafter := 6;
  c[4] := 5;
  outp(4096, c[4]);
  outp(4096, cafter);
  z := 3;
  e[0] := 7;
  outpw(4096, z);
  outpw(4096, e[0]);
  b := 2;
  w := 4660;
  a[b] := 3333;
  outpw(4096, a[2]);
  r := 1;
  a[r] := 4444;
  outpw(4096, a[1])
end.
