# Loops that only count, started from constants against constant bounds
# (which -O2 may count in X or Y, or down to zero): repeats whose start is
# already past the bound run once, whiles whose start is at the bound run
# no round, integer counts cross zero against signed bounds, a count whose
# step is on one path only, and the final count written after each loop.
# expect: w1 w11 w0 w7 w1 w0 w8 w3 w3 w32768 w6 b4 w9 w316 w18
program count_edges(output);
var k: word;
var i: integer;
var n: word;
var b: byte;
function local_counts(m: word): word;
  var lk: word;
  var li: integer;
  var r: word;
begin
  r := 0;
  lk := 10;
  repeat
    r := r + 1;
    lk := lk + 1
  until lk >= 5;
  li := -3;
  while li < 2 do
  begin
    r := r + 2;
    li := li + 1
  end;
  lk := m;
  while lk < 3 do
  begin
    r := r + 100;
    lk := lk + 1
  end;
  local_counts := r + lk + li
end;
begin
  n := 0;
  k := 10;
  repeat
    n := n + 1;
    k := k + 1
  until k >= 5;
  outpw(4096, n);
  outpw(4096, k);
  n := 0;
  k := 7;
  while k < 7 do
  begin
    n := n + 1;
    k := k + 1
  end;
  outpw(4096, n);
  outpw(4096, k);
  n := 0;
  k := 65535;
  while k <> 0 do
  begin
    n := n + 1;
    k := k + 1
  end;
  outpw(4096, n);
  outpw(4096, k);
  n := 0;
  i := -5;
  while i < 3 do
  begin
    n := n + 1;
    i := i + 1
  end;
  outpw(4096, n);
  outpw(4096, i);
  n := 0;
  i := 32765;
  repeat
    n := n + 1;
    i := i + 1
  until i < 0;
  outpw(4096, n);
  outpw(4096, i);
  n := 0;
  k := 0;
  b := 0;
  while k < 6 do
  begin
    b := b + 1;
    if b > 2 then k := k + 1;
    k := k + 1
  end;
  outpw(4096, k);
  outp(4096, b);
  k := 2;
  repeat
    k := k + 1
  until k = 9;
  outpw(4096, k);
  outpw(4096, local_counts(0));
  outpw(4096, local_counts(5))
end.
