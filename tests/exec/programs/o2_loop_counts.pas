# Loops that run no round, 255, 256, 65535 and 65536 rounds: byte, sint,
# word and integer counters that wrap, tests with <, <> and =, counts that
# start from a constant and end at one (which -O2 may count down in X or
# Y), and rounds counted in a second variable.
# expect: w0 w0 w256 w255 w255 b255 w255 w65535 w0 w32767 b255 w65535 w1 w0 w256
program counts(output);
var b: byte;
var s: sint;
var k: word;
var i: integer;
var n: word;
var z: word;
procedure rounds(m: word);
  var lk: word;
  var ln: word;
begin
  ln := 0;
  lk := m;
  while lk <> 0 do
  begin
    ln := ln + 1;
    lk := lk + 1
  end;
  outpw(4096, ln)
end;
begin
  n := 0;
  k := 0;
  while k < 0 do
  begin
    n := n + 1;
    k := k + 1
  end;
  outpw(4096, n);
  z := 0;
  k := z;
  while k <> z do k := k + 1;
  outpw(4096, k);
  n := 0;
  b := 0;
  repeat
    n := n + 1;
    b := b + 1
  until b = 0;
  outpw(4096, n);
  n := 0;
  b := 1;
  while b <> 0 do
  begin
    n := n + 1;
    b := b + 1
  end;
  outpw(4096, n);
  n := 0;
  b := 0;
  while b < 255 do
  begin
    b := b + 1;
    n := n + 1
  end;
  outpw(4096, n);
  outp(4096, b);
  n := 0;
  s := -128;
  while s < 127 do
  begin
    s := s + 1;
    n := n + 1
  end;
  outpw(4096, n);
  n := 0;
  k := 1;
  while k <> 0 do
  begin
    n := n + 1;
    k := k + 1
  end;
  outpw(4096, n);
  n := 0;
  k := 0;
  repeat
    n := n + 1;
    k := k + 1
  until k = 0;
  outpw(4096, n);
  b := 0;
  i := -32768;
  while i < 32767 do
  begin
    i := i + 1;
    b := b + 1
  end;
  outpw(4096, i);
  outp(4096, b);
  k := 0;
  while k < 65535 do k := k + 1;
  outpw(4096, k);
  rounds(65535);
  rounds(0);
  rounds(65280)
end.
