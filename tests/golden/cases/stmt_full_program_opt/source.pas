program full(output);
const limit = 10;
var i: word;
var b: byte;
var c: boolean;
var w: array [0..4] of word;
procedure show(v: word);
begin
  outpw(4096, v)
end;
function twice(v: word): word;
begin
  twice := v + v
end;
begin
  i := 0;
  while i < limit do
  begin
    w[b] := twice(i);
    i := i + 1
  end;
  repeat
    b := b + 1
  until b = 5;
  if c then show(i) else
  begin
    outp(4097, b);
    _asm NOP
  end;
  show(limit)
end.
