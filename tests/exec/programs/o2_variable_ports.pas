# Port reads and writes at addresses held in variables, inside loops that
# keep an element's address in a register: the port's address takes the
# same register, and each read happens once, in order.
# input: 1,2,3,4,5,6,7,8,9,10,11,12
# expect: 4097:b101 4097:b102 4097:b103 4097:b104 w17 4097:b135 4097:b169 4097:b203 w507
program varports(output);
var a: array [0..5] of byte;
var w: array [0..5] of word;
var p: word;
var q: word;
var i: word;
var s: word;
procedure copy_in(n: word);
  var k: word;
begin
  k := 0;
  while k < n do
  begin
    w[k] := inp(p) + inp(q) * 16;
    outp(q, w[k]);
    k := k + 1
  end
end;
begin
  p := 4096;
  q := 4097;
  i := 0;
  while i < 4 do
  begin
    a[i] := inp(p);
    outp(q, a[i] + 100);
    i := i + 1
  end;
  s := 0;
  i := 0;
  repeat
    s := s + a[i] * inp(q);
    i := i + 1
  until i >= 2;
  outpw(4096, s);
  copy_in(3);
  outpw(4096, w[0] + w[1] + w[2])
end.
