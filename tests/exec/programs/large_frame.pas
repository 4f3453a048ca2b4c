# A frame larger than the indexed mode reaches from X: its locals are reached through
# computed addresses (under -O2 the routine keeps the default code).
# expect: w33586
program big(output);
function sum(n: word): word;
var a: array [0..299] of byte;
var i: word;
var s: word;
begin
  i := 0;
  while i < n do
  begin
    a[i] := i;
    i := i + 1
  end;
  s := 0;
  i := 0;
  while i < n do
  begin
    s := s + a[i];
    i := i + 1
  end;
  sum := s
end;
begin
  outpw(4096, sum(300))
end.
