# Elements past the end of an array (and below its start) are the bytes of
# the variables beside it: a[4] is g, w[2] is h, a[65535] the byte before a.
# A value kept for g or h must not survive a store to such an element, a
# store to g before a read of a[4] is no dead store, and a routine that
# writes w[2] changes h. The same for a local array and the local below it,
# and for a local that a called routine reaches past the end of a local
# array whose address it was passed.
# expect: b7 w2000 b3 b11 b4 w6 w33 w21 b8 w16
program past(output);
var before: byte;
var a: array [0..3] of byte;
var g: byte;
var w: array [0..1] of word;
var h: word;
var k: word;
procedure poke(v: word);
begin
  w[2] := v
end;
function locals(n: byte): word;
  var la: array [0..1] of byte;
  var lb: byte;
begin
  lb := n;
  la[65535] := n + 1;
  locals := lb
end;
procedure reach(p: array [0..1] of word; v: word);
begin
  p[2] := v
end;
function passed(n: word): word;
  var lk: word;
  var la: array [0..1] of word;
begin
  lk := n;
  reach(la, 9);
  passed := lk;
  lk := n;
  la[2] := 7;
  passed := passed + lk
end;
begin
  before := 9;
  g := 1;
  a[4] := 7;
  outp(4096, g);
  h := 1000;
  w[2] := 2000;
  outpw(4096, h);
  g := 3;
  outp(4096, a[4]);
  g := 4;
  a[65535] := 11;
  outp(4096, before);
  outp(4096, g);
  h := 5;
  poke(6);
  outpw(4096, h);
  h := 0;
  k := 0;
  while k < 3 do
  begin
    w[2] := h + 10;
    h := h + 1;
    k := k + 1
  end;
  outpw(4096, h);
  outpw(4096, locals(20));
  g := 0;
  k := 0;
  repeat
    a[4] := g + 2;
    k := k + 1
  until k >= 4;
  outp(4096, g);
  outpw(4096, passed(5))
end.
