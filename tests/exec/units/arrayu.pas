# Routines that walk an array whose address they are passed, with their own
# loops (under -O2 their element addresses in X or Y).
implementation;
function total(p: array [0..7] of word; n: word): word;
  var k: word;
  var s: word;
begin
  s := 0;
  k := 0;
  while k < n do
  begin
    s := s + p[k];
    k := k + 1
  end;
  total := s
end;
procedure scale(p: array [0..7] of word; n: word; m: byte);
  var k: word;
begin
  k := 0;
  while k < n do
  begin
    p[k] := p[k] * m;
    k := k + 1
  end
end;
.
