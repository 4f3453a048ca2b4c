# What registers hold across statements: neighbouring elements shifted up
# (one address computed, both elements reached from it), and the traps for
# reusing a value or an address: an element store past the end of an array
# that lands on its index variable, an index element changed through another
# element store, a loop that changes the index on one path only, a call that
# changes the index, a loop whose branch back changes the index, and port
# reads that are never merged.
# in-ports: 7100-71FF
# input: 5,9
# expect: w1 w1 w2 w3 w4 w40 w30 w3 w11 w12 w21 w22 w99 w12 w13 w14 w15 w14 w88 w7 w8 w9 w9 b5 b9
program contents(output);
var a: array [0..4] of word;
var j: word;
var k: word;
var ix: array [0..3] of byte;
var m: word;
var p: byte;
var q: byte;

procedure bump;
begin
  j := j + 1
end;

begin
  k := 0;
  while k < 5 do
  begin
    a[k] := k + 1;
    k := k + 1
  end;
# shift a[0..3] up by one place, then print all five
  j := 4;
  while j > 0 do
  begin
    a[j] := a[j - 1];
    j := j - 1
  end;
  k := 0;
  while k < 5 do
  begin
    outpw(4096, a[k]);
    k := k + 1
  end;
# a[j + 3] with j = 2 is a[5]: the word after the array, j itself
  a[4] := 40;
  a[2] := 30;
  j := 2;
  m := a[j + 2];
  a[j + 3] := 4;
  outpw(4096, m);
  outpw(4096, a[j - 2]);
  outpw(4096, j - 1);
# an index held in an element, changed by a store through another address
  ix[1] := 0;
  a[0] := 11;
  a[1] := 12;
  m := a[ix[1]];
  k := 1;
  ix[k] := 1;
  outpw(4096, m);
  outpw(4096, a[ix[1]]);
# the index changed on one path only
  a[2] := 21;
  a[3] := 22;
  j := 2;
  k := 0;
  while k < 2 do
  begin
    outpw(4096, a[j]);
    if k = 0 then j := j + 1;
    k := k + 1
  end;
# a call that changes the index between two uses
  a[3] := 99;
  j := 2;
  m := a[j];
  bump;
  outpw(4096, a[j]);
# the branch back changes the index
  a[1] := 12;
  a[2] := 13;
  a[3] := 14;
  a[4] := 15;
  j := 1;
  repeat
    outpw(4096, a[j]);
    j := j + 1
  until j = 5;
# the same element read twice with a store of another element between
  j := 3;
  m := a[j];
  a[j + 1] := 88;
  outpw(4096, m);
  outpw(4096, a[j + 1]);
# constants and loads kept across a loop that does not change them
  m := 7;
  k := 0;
  while k < 3 do
  begin
    outpw(4096, m + k);
    k := k + 1
  end;
  outpw(4096, m + 2);
# two reads of one port stay two reads
  p := inp(28928);
  q := inp(28928);
  outp(4096, p);
  outp(4096, q)
end.
