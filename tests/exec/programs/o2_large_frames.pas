# Frames larger than the indexed mode reaches (locals over 255 bytes): the
# parameters above such a frame, a local on either side of the array, the
# result read back in the body, a call from inside with arguments computed
# from those locals, and a recursive call whose frames stack up.
# expect: w235 w13782 w783
program large(output);
var g: word;
function small(n: word; m: byte): word;
begin
  small := n * 2 + m
end;
function big(depth: byte; n: word; m: byte): word;
  var before: word;
  var a: array [0..299] of byte;
  var after: byte;
  var i: word;
begin
  before := n + 1;
  after := m + 2;
  i := 0;
  while i < 300 do
  begin
    a[i] := i + m;
    i := i + 1
  end;
  big := a[299] + a[0] + before;
  big := big + small(before, after);
  if depth > 0 then
    big := big + big(depth - 1, before, after);
  big := big + a[150] + after
end;
procedure fill(n: byte);
  var b: array [0..259] of word;
  var k: word;
begin
  k := 0;
  while k < 260 do
  begin
    b[k] := k * n;
    k := k + 1
  end;
  g := b[259] + b[1] + n
end;
begin
  outpw(4096, big(0, 10, 1));
  outpw(4096, big(3, 1000, 250));
  fill(3);
  outpw(4096, g)
end.
