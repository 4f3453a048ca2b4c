program giveups(output);
var a: array [0..7] of word;
var c: array [0..7] of byte;
var w, u: word;
var b, n: byte;
var k, m: sint;
var flag: boolean;
var r: real;

function f(x: word; y: sint): sint;
var t: sint;
begin
  t := (y * 3) div 5;
  f := (t mod 7) + y;
  f := (f div 2) - 1
end;

function g(x, y: boolean; z: word): sint;
begin
  if x and y then g := z else g := -1
end;

procedure deep;
begin
  m := (k div 3) - (a[b and 7] + (a[n and 7] * w));
  c[n and 7] := ((k mod 3) xor (w * u)) - 1
end;

procedure tick;
interrupt $FFE6;
var q: sint;
begin
  deep;
  m := (k div 3) - (a[b and 7] + a[r]);
  m := (k div 3) - (a[b] + a[r]);
  m := (k div 3) - (w + a[r]);
  u := (k div 3) - (a[b + 1] * (w + a[r]));
  a[b + a[r]] := k div 3;
  outp(4096 + a[r], k div 3);
  a[r] := k div 3;
  outp(4096 + r, k div 3);
  q := (k div 3) + a[b and 7];
  q := (k div 3) + (a[c[b and 7] and 7] * (w + a[n and 7]));
  if (k div 3) + (w * u) > a[b and 7] then q := 1;
  q := (q mod 5) xor m;
  m := ((k + 1) div 3) - (m + 2);
  c[b and 7] := (b div 3) + 1;
  a[n and 3] := (q mod 5) shl 2
end;

begin
  k := -17;
  m := 5;
  w := 1000;
  b := 6;
  n := 3;
  flag := true;
  m := (k div 3) - (a[b] + a[r]);
  a[r] := k div 3;
  outp(4096 + r, k div 3);
  k := (k * 3) div 5;
  m := (k div 3) + a[b and 7];
  b := (b div 3) + 1;
  n := (n shl b) + 1;
  w := (w shl n) or u;
  a[b and 7] := k mod 5;
  a[f(1, k) and 7] := k div 3;
  c[3] := (m - 4) div 2;
  outp(4096, k div 3);
  outp(4096 + b, k div 3);
  outpw(4096 + w, (m mod 3) + w);
  k := (k div 3) + f(2, m);
  m := (k div 3) + (m < k);
  if k div 3 < 5 then outp(4096, 1);
  if (k mod 4) = m then outp(4096, 2) else outp(4096, 3);
  while (k mod 3) <> m do m := m + 1;
  repeat k := k + 1 until (k div 7) >= m;
  if (k div 3 < 5) and (m div 2 > 1) then outp(4096, 4);
  k := -128 * (g(flag, b <> n, inpw(4214)) * b) and (-m) + (k + m div (k or 1));
  m := (k + m div 3) - (inp(4100) + (b < n));
  outpw(4096, k);
  outpw(4096, m)
end.
