# Loops of the program that keep element addresses in registers while they
# call unit routines that change the same array through its address and
# walk it with loops of their own: after each call the program's addresses
# and values are found again (the unit compiled with or without -O2).
# unit: arrayu.pas
# expect: w1 w9 w30 w88 w156 w246 b15
interface;
unit arrays
uses arrayu;
function total(p: array [0..7] of word; n: word): word;
procedure scale(p: array [0..7] of word; n: word; m: byte);
end;
program unit_arrays(output);
var a: array [0..7] of word;
var b: array [0..7] of byte;
var i: word;
var s: word;
begin
  i := 0;
  while i < 8 do
  begin
    a[i] := i + 1;
    b[i] := i;
    i := i + 1
  end;
  i := 0;
  s := 0;
  while i < 4 do
  begin
    b[i] := total(a, i + 1);
    outpw(4096, b[i]);
    scale(a, 2, 3);
    s := s + b[i] + a[i];
    i := i + 1
  end;
  outpw(4096, s);
  outpw(4096, a[0] + a[1] + a[2]);
  outp(4096, b[1] + i + 2)
end.
