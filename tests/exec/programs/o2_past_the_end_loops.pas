# Loops whose counter, index or accumulator lies right after an array that
# the loop writes past its end through a computed index: a[j] with j = 5 is
# the low byte of i, a[6] the high byte of s, la[3] the local lk and
# la[65535] the low byte of t. A counter kept in a register, an element
# address stepped with the index or a sum kept in D would not see those
# stores.
# expect: w3 b1 b0 b0 b0 w514 w9 w3
program past_loops(output);
var a: array [0..3] of byte;
var i: word;
var s: word;
var b: array [0..4] of byte;
var j: word;
var m: word;
function local_walk(n: word): word;
  var lk: byte;
  var la: array [0..2] of byte;
  var t: word;
begin
  t := 0;
  lk := 0;
  while lk < 8 do
  begin
    t := t + 1;
    la[n] := lk + 2;
    lk := lk + 1
  end;
  local_walk := t
end;
begin
  j := 5;
  b[0] := 0;
  b[1] := 0;
  b[2] := 0;
  b[3] := 0;
  i := 0;
  while i < 3 do
  begin
    b[i] := 1;
    a[j] := 2;
    i := i + 1
  end;
  outpw(4096, i);
  outp(4096, b[0]);
  outp(4096, b[1]);
  outp(4096, b[2]);
  outp(4096, b[3]);
  s := 0;
  m := 6;
  i := 0;
  repeat
    s := s + 1;
    a[m] := 2;
    i := i + 1
  until i >= 2;
  outpw(4096, s);
  outpw(4096, local_walk(65535));
  outpw(4096, local_walk(3))
end.
