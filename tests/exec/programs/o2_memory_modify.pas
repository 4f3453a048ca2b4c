# Variables shifted and stepped where they lie (ASL m, INC m, ASL m+1 / ROL m):
# byte and word wrap, a loop whose test reads the stored value, a local of a
# routine, and a value read again right after it is stored.
# expect: b144 b145 w14464 w7232 w8 b0 w6 b6 w14471 b0 b8 w12 b40 b80
program o2_memory_modify(output);
var b: byte;
var c: byte;
var w: word;
var n: word;
procedure twice(v: byte);
var t: byte;
begin
  t := v;
  t := t + v;
  t := t shl 1;
  c := 1;
  outp(4096, t)
end;
begin
  b := 200;
  b := b shl 1;
  outp(4096, b);
  b := b + 1;
  outp(4096, b);
  w := 40000;
  w := w shl 1;
  outpw(4096, w);
  w := w shr 1;
  outpw(4096, w);
  b := 1;
  n := 0;
  while b <> 0 do
  begin
    b := b shl 1;
    n := n + 1
  end;
  outpw(4096, n);
  outp(4096, b);
  c := 3;
  c := c shl 1;
  w := 6;
  outpw(4096, w);
  outp(4096, c);
  w := 40001;
  w := w shl 1;
  n := 5;
  w := w + n;
  outpw(4096, w);
  c := 255;
  c := c + 1;
  n := 0;
  outp(4096, c);
  c := 1;
  n := 0;
  while n < 3 do
  begin
    c := c shl 1;
    n := n + 1
  end;
  outp(4096, c);
  w := 3;
  n := 0;
  repeat
    w := w shl 1;
    n := n + 1
  until n = 2;
  outpw(4096, w);
  twice(chr(10));
  twice(chr(20))
end.
