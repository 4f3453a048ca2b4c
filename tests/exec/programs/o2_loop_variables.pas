# Loops that keep a variable in D (B) under -O2, and loops where that would
# go wrong: a CRC bit loop on a global, on a local and on a byte; the
# variable read through an array that overlaps it, a call in the loop that
# reads it, a port read in the loop, D needed for another value, the
# variable read after a loop that may run no round, counters counted down
# (while, repeat, signed start, <=), a word counted down by one through X,
# a loop left by either of two tests, and a byte that is its own loop test.
# input: 3,5,7
# expect: w57840 w8 w768 b56 w13 w9 w35 w9 w13 w7 w11 w15 w40 w5 w9 w65534 w65535 w2 w0 w65534 w2 w160 w5 b45
program loopvars(output);
var crc: word;
var k: word;
var j: word;
var m: word;
var b: byte;
var a: array [0..1] of word;
var after: word;
var n: integer;
var count: word;

function localcrc(x: word): word;
var c: word;
var i: word;
begin
  c := x;
  i := 0;
  while i < 8 do
  begin
    if (c and 32768) <> 0 then c := (c shl 1) xor 4129
    else c := c shl 1;
    i := i + 1
  end;
  localcrc := c
end;

function peek: word;
begin
  peek := after
end;

begin
  crc := 65535;
  k := 0;
  while k < 8 do
  begin
    if (crc and 32768) <> 0 then crc := (crc shl 1) xor 4129
    else crc := crc shl 1;
    k := k + 1
  end;
  outpw(4096, crc);
  outpw(4096, k);
  outpw(4096, localcrc(3));
  b := 7;
  k := 0;
  repeat
    b := b shl 1;
    k := k + 1
  until k >= 3;
  outp(4096, b);
  after := 1;
  k := 0;
  while k < 3 do
  begin
    after := after + 3;
    j := 2;
    a[j] := a[j] + 1;
    k := k + 1
  end;
  outpw(4096, after);
  after := 0;
  m := 0;
  k := 0;
  while k < 3 do
  begin
    after := after + 3;
    m := m + peek;
    k := k + 1
  end;
  outpw(4096, after);
  outpw(4096, m + 17);
  m := 0;
  k := 0;
  while k < 3 do
  begin
    m := m + wrd(inp(4096));
    k := k + 1
  end;
  outpw(4096, m - 6);
  m := 1;
  j := 0;
  k := 0;
  while k < 4 do
  begin
    m := m + 3;
    j := k + m;
    k := k + 1
  end;
  outpw(4096, m);
  outpw(4096, j - 9);
  m := 11;
  k := 5;
  while k < 5 do
  begin
    m := m shl 1;
    k := k + 1
  end;
  outpw(4096, m);
  outpw(4096, m + 4);
  m := 0;
  k := 1;
  while k <= 8 do
  begin
    m := m + 5;
    k := k + 1
  end;
  outpw(4096, m);
  outpw(4096, k - 4);
  n := -3;
  m := 0;
  while n < 2 do
  begin
    m := m xor 3;
    n := n + 1
  end;
  outpw(4096, m + 6);
  outpw(4096, m - 5);
  count := 0;
  count := count - 1;
  outpw(4096, count);
  m := 1;
  count := count + 1;
  count := count + 1;
  outpw(4096, m + count);
  outpw(4096, count - 1);
  count := count - 1;
  count := count - 1;
  count := count - 1;
  outpw(4096, count);
  outpw(4096, m + 1);
  crc := 5;
  k := 0;
  while (k < 10) and (crc < 100) do
  begin
    crc := crc shl 1;
    k := k + 1
  end;
  outpw(4096, crc);
  outpw(4096, k);
  b := 3;
  repeat
    b := b + 7
  until b >= 40;
  outp(4096, b)
end.
