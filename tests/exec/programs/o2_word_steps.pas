# Words stepped by one and tested at once (the step through X keeps N and Z
# for the test): a count down to zero, a count up through 65535 to 0, a
# stepped word read again right after, and an element address held in X
# across the step.
# expect: w3 w2 w1 w0 w65535 w0 w9 b30 b20 b10 w3 b3 b2 b1 b0 w0
program o2_word_steps(output);
var remaining: word;
var up: word;
var n: word;
var m: word;
var i: word;
var a: array [0..3] of byte;
var state: byte;
begin
  remaining := 3;
  while remaining <> 0 do
  begin
    outpw(4096, remaining);
    remaining := remaining - 1;
    if remaining = 0 then outpw(4096, remaining)
  end;
  up := 65534;
  up := up + 1;
  if up = 0 then outpw(4096, 1) else outpw(4096, up);
  up := up + 1;
  if up = 0 then outpw(4096, 0);
  n := 10;
  n := n - 1;
  m := n;
  outpw(4096, m);
  a[0] := 10; a[1] := 20; a[2] := 30;
  i := 3;
  repeat
    i := i - 1;
    outp(4096, a[i])
  until i = 0;
  n := 2;
  n := n + 1;
  outpw(4096, n);
  remaining := 3;
  state := 3;
  while state <> 0 do
  begin
    outp(4096, state);
    remaining := remaining - 1;
    if remaining = 0 then state := 0 else state := state - 1
  end;
  outp(4096, state);
  outpw(4096, remaining)
end.
