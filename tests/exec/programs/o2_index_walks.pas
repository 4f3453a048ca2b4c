# Loops whose index only walks an array up to a constant (under -O2 the
# test may compare the element address instead, and the index gets its
# final value after the loop): a bound at the array's end and one past it,
# step 2 over an odd bound from an odd and an even start, a <= bound, a
# signed index, a repeat loop to a named constant, a loop not entered, a
# byte index that wraps to 0, the index read in the loop, two walks in a
# row, a routine that reads the global index after the loop, a routine's
# own index, counting loops (the count kept in a register), one not
# entered, and a word index stepped down past 0.
# expect: w9 w10 w9 w10 w9 w8 w9 w6 w4 w227 b0 b5 b1 b2 w6 w12 w11 w3 w18 w4 w8 w56 w7 w5 w10 w65535 w27
program index_walks(output);
const top = 9;
var a: array [0..9] of word;
var c: array [0..255] of byte;
var i: word;
var n: integer;
var b: byte;
var s: word;

procedure show;
begin
  outpw(4096, i)
end;

function total(m: word): word;
var k: word;
var t: word;
begin
  t := 0;
  k := 0;
  while k < 9 do
  begin
    t := t + a[k];
    k := k + 1
  end;
  total := t + a[9] + m - m
end;

begin
  i := 0;
  while i < 9 do
  begin
    a[i] := i;
    i := i + 1
  end;
  outpw(4096, i);
  i := 0;
  while i < 10 do
  begin
    a[i] := 1;
    i := i + 1
  end;
  outpw(4096, i);
  i := 1;
  while i < 9 do
  begin
    a[i] := 2;
    i := i + 2
  end;
  outpw(4096, i);
  i := 0;
  while i < 9 do
  begin
    a[i] := 3;
    i := i + 2
  end;
  outpw(4096, i);
  i := 0;
  while i <= 8 do
  begin
    a[i] := 4;
    i := i + 1
  end;
  outpw(4096, i);
  n := 2;
  while n < 8 do
  begin
    a[n] := 5;
    n := n + 1
  end;
  outpw(4096, n);
  i := 0;
  repeat
    a[i] := a[i] + 1;
    i := i + 1
  until i >= top;
  outpw(4096, i);
  i := 6;
  while i < 3 do
  begin
    a[i] := 99;
    i := i + 1
  end;
  outpw(4096, i);
  i := 0;
  s := 0;
  while i <> 4 do
  begin
    s := s + a[i] * 10;
    i := i + 1
  end;
  outpw(4096, i);
  outpw(4096, s + a[4] + a[9]);
  b := 250;
  repeat
    c[b] := 5;
    b := b + 1
  until b = 0;
  outp(4096, b);
  outp(4096, c[255]);
  i := 1;
  while i < 3 do
  begin
    outp(4096, i);
    a[i] := 0;
    i := i + 1
  end;
  i := 0;
  while i < 6 do
  begin
    a[i] := 2;
    i := i + 1
  end;
  i := 0;
  while i < 6 do
  begin
    a[i] := a[i] * 3;
    i := i + 1
  end;
  outpw(4096, i);
  outpw(4096, a[5] * 2);
  i := 1;
  while i < 3 do
  begin
    a[i] := 7;
    i := i + 1
  end;
  outpw(4096, a[1] + a[2] + a[3] - a[4] - a[5] + 3);
  show;
  outpw(4096, a[0] + a[6] + a[7]);
  outpw(4096, a[8] - 1);
  outpw(4096, a[9] - 1 + 7 - 6 + 7);
  outpw(4096, total(3));
  s := 0;
  i := 7;
  while i < 3 do
  begin
    s := s + 1;
    i := i + 1
  end;
  outpw(4096, i);
  i := 0;
  while i < 5 do
  begin
    s := s + 2;
    i := i + 1
  end;
  outpw(4096, i);
  outpw(4096, s);
  i := 2;
  repeat
    a[i] := 9;
    i := i - 1
  until i = 65535;
  outpw(4096, i);
  outpw(4096, a[0] + a[1] + a[2])
end.
