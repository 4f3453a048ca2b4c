# Loops whose element addresses must follow the index however it changes:
# a procedure that moves the global index, an element whose address is
# taken before a function call moves the index, a port write into the
# index's own memory (i is the first variable, at $2003), an _asm line that
# changes X, a routine's frame index and local array with calls that use Y
# in between, and an inner loop that reads elements at the outer index.
# expect: w1 w1 w11 w11 w11 w11 w11 w11 w10 w10 b0 b99 b2 b99 b4 b99 w6 b50 b51 b52 b99 b99 b99 b56 b57 b70 w8 w30 w9 w32 w5 w75
program loop_traps(output);
var i: word;
var a: array [0..9] of byte;
var p: word;
var j: word;
var s: word;
var w: array [0..9] of word;
procedure bump;
begin
  i := i + 2
end;
function peek(n: word): byte;
begin
  i := i + 1;
  peek := n
end;
procedure clear(v: word);
  var k: word;
begin
  k := 0;
  while k < 10 do
  begin
    a[k] := v;
    k := k + 1
  end
end;
procedure frame(n: word);
  var m: word;
  var la: array [0..9] of word;
begin
  m := 0;
  while m < n do
  begin
    la[m] := m * 2;
    clear(0);
    la[m + 1] := 7;
    la[m] := la[m] + 1;
    m := m + 1
  end;
  outpw(4096, la[0] + la[1] + la[2] + la[3] + la[4] + la[n]);
  outpw(4096, m + la[n - 1] - la[n - 1])
end;
begin
  clear(0);
  i := 0;
  while i < 8 do
  begin
    a[i] := a[i] + 1;
    bump;
    a[i] := a[i] + 10;
    i := i - 1
  end;
  i := 0;
  while i < 10 do
  begin
    outpw(4096, a[i]);
    i := i + 1
  end;
  clear(99);
  i := 0;
  while i < 6 do
  begin
    a[i] := peek(i);
    i := i + 1
  end;
  i := 0;
  while i < 6 do
  begin
    outp(4096, a[i]);
    i := i + 1
  end;
  outpw(4096, i);
  clear(99);
  p := 8196;
  i := 0;
  while i < 8 do
  begin
    a[i] := 50 + i;
    if i = 2 then outp(p, 5);
    a[i + 1] := 70;
    i := i + 1
  end;
  j := 0;
  while j < 9 do
  begin
    outp(4096, a[j]);
    j := j + 1
  end;
  outpw(4096, i);
  s := 0;
  i := 0;
  while i < 9 do
  begin
    s := s + a[i] - a[i + 1];
    _asm LDX #0
    ; i := i + 1
  end;
  outpw(4096, s + a[9] - 20);
  outpw(4096, i);
  frame(5);
  i := 0;
  while i < 10 do
  begin
    w[i] := i;
    i := i + 1
  end;
  s := 0;
  i := 0;
  while i < 5 do
  begin
    j := 0;
    while j < 3 do
    begin
      s := s + w[i] * w[j] + w[i + 1];
      j := j + 1
    end;
    i := i + 1
  end;
  outpw(4096, s)
end.
