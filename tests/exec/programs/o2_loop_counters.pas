# Loops that only count with a word (kept in X or Y under -O2): the count
# read after the loop, a step on one path only, a repeat loop, a count that
# wraps past 65535, the same counter stepped by an inner loop, an array walk
# after a counting loop (X needed again), and a local counter in a routine
# called from a counting loop.
# expect: w8 w40 w5 w13 w6 w3 w12 w20 w30 w16 w36 w24
program counters(output);
var a: array [0..9] of word;
var k: word;
var j: word;
var c: word;
var s: word;

function triangle(n: word): word;
var t: word;
var m: word;
begin
  t := 0;
  m := 0;
  while m < n do
  begin
    m := m + 1;
    t := t + m
  end;
  triangle := t
end;

begin
  c := 5;
  k := 0;
  while k < 8 do
  begin
    c := c + c;
    k := k + 1
  end;
  outpw(4096, k);
  outpw(4096, c shr 5);
  k := 0;
  c := 0;
  while k < 10 do
  begin
    c := c + 1;
    if (c and 1) = 0 then k := k + 1;
    k := k + 1
  end;
  outpw(4096, k - 8 + 3);
  k := 3;
  repeat
    k := k + 1
  until k >= 13;
  outpw(4096, k);
  k := 65530;
  c := 0;
  while k <> 0 do
  begin
    c := c + 1;
    k := k + 1
  end;
  outpw(4096, c);
  k := 0;
  j := 0;
  while k < 3 do
  begin
    while j < 2 do
    begin
      k := k + 1;
      j := j + 1
    end;
    k := k + 1
  end;
  outpw(4096, k);
  k := 0;
  while k < 10 do
  begin
    a[k] := k;
    k := k + 1
  end;
  k := 0;
  while k < 4 do k := k + 1;
  s := 0;
  j := 3;
  while j < 6 do
  begin
    s := s + a[j];
    j := j + 1
  end;
  outpw(4096, s);
  outpw(4096, triangle(4) + a[k - 2] + 8);
  s := 0;
  k := 0;
  while k < 3 do
  begin
    s := s + triangle(4);
    k := k + 1
  end;
  outpw(4096, s);
  k := 1;
  while k < 6 do k := k + 1;
  outpw(4096, triangle(k - 1) + 1);
  k := 0;
  while k < 8 do
  begin
    k := k + 1
  end;
  j := k * 3;
  outpw(4096, j + 12);
  outpw(4096, a[8] * 3)
end.
