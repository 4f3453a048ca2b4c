# Loops whose first test the path into them decides, and the places where
# that would be wrong: a flag loop left through a called routine, through an
# _asm line, through one path of an if; a bound held in a global that a call
# in the loop changes; a test whose label another path reaches with other
# contents; a port read in the test; counts that wrap at 16 bits; a bound
# set once before the loop and a reload of what the back edge leaves in D.
# input: 1,1,1,0
# expect: w3 w0 w4 w0 w2 w2 w5 w7 w3 w2 w65535 w0 w3 w32767 w1 w6 w9 w24 w276 w4
program known(output);
var flag: word;
var k: word;
var n: word;
var j: word;
var i: integer;
var s: word;
var a: array [0..24] of word;

procedure clear;
begin
  flag := 0
end;

procedure halve;
begin
  n := n div 2
end;

begin
  flag := 1;
  k := 0;
  while flag = 1 do
  begin
    k := k + 1;
    if k >= 3 then clear
  end;
  outpw(4096, k);
  outpw(4096, flag);
  flag := 1;
  k := 0;
  while flag = 1 do
  begin
    k := k + 1;
    if k = 4 then
    _asm  CLR FLAG+1
  end;
  outpw(4096, k);
  outpw(4096, flag);
  n := 8;
  k := 0;
  while k < n do
  begin
    k := k + 1;
    halve
  end;
  outpw(4096, k);
  outpw(4096, n);
  k := 0;
  if flag = 0 then k := 5;
  while k < 3 do k := k + 1;
  outpw(4096, k);
  k := 7;
  if flag = 1 then k := 0;
  while k < 3 do k := k + 1;
  outpw(4096, k);
  k := 0;
  while inp(4096) = 1 do k := k + 1;
  outpw(4096, k);
  k := 65534;
  s := 0;
  while k <> 0 do
  begin
    k := k + 1;
    s := s + 1
  end;
  outpw(4096, s);
  k := 65535;
  s := 0;
  while k + 1 > k do
  begin
    k := k + 1;
    s := s + 1
  end;
  outpw(4096, k);
  outpw(4096, s);
  k := 65533;
  repeat
    k := k + 1
  until k < 10;
  outpw(4096, 3 - k);
  i := 32767;
  s := 0;
  while i > 0 do
  begin
    i := i + 1;
    s := s + 1
  end;
  outpw(4096, -i - 1);
  outpw(4096, s);
  flag := 3;
  k := 0;
  while flag = 3 do
  begin
    k := k + 2;
    if k > 4 then flag := 0
    else if k = 2 then s := 9
  end;
  outpw(4096, k);
  outpw(4096, s);
  n := 24;
  i := 0;
  while i < n do
  begin
    a[i] := i;
    i := i + 1
  end;
  outpw(4096, i);
  j := 0;
  s := 0;
  while j < n do
  begin
    s := s + a[j];
    j := j + 1
  end;
  outpw(4096, s);
  j := 0;
  while j < 10 do j := j + 3;
  outpw(4096, j - 8)
end.
