# Arrays walked by loops: up and down, by one and by two, words and bytes,
# i + 1 and i - 1 beside i, a body that skips the step on some paths, the
# index assigned another value on one path, a step inside a nested loop, a
# loop entered at its condition that never runs its body, a word index that
# wraps at 16 bits, and a byte index that wraps at 256.
# expect: w0 w3 w6 w9 w12 w15 w18 w21 w24 w27 w13 w13 b1 b2 b3 b5 w55 w5 w13 w21 w29 w0 b5 w765 b253 b254 b255 b0 b1 b2 w4 w1 w65535 w0 w2 w9
program loop_walks(output);
var a: array [0..9] of word;
var b: array [0..255] of byte;
var i: word;
var j: word;
var k: byte;
var s: word;
begin
  i := 0;
  while i < 10 do
  begin
    a[i] := i * 3;
    i := i + 1
  end;
  i := 0;
  while i < 10 do
  begin
    outpw(4096, a[i]);
    i := i + 1
  end;
  s := 0;
  i := 9;
  while i > 1 do
  begin
    s := s + a[i] - a[i - 1];
    i := i - 2
  end;
  outpw(4096, s + i);
  outpw(4096, i + a[i + 3]);
# steps on some paths only, and a jump of the index on one
  i := 0;
  j := 0;
  while i < 5 do
  begin
    b[i] := i + 1;
    if j = 1 then s := s + 1
    else if j = 3 then i := (i or 1) + 1
    else i := i + 1;
    j := j + 1
  end;
  outp(4096, b[0]);
  outp(4096, b[1]);
  outp(4096, b[2]);
  outp(4096, b[4]);
  outpw(4096, i * 10 + j);
# the outer index stepped inside an inner loop
  i := 0;
  while i < 8 do
  begin
    j := 0;
    while j < 2 do
    begin
      a[i] := a[i] + j + i;
      i := i + 1;
      j := j + 1
    end;
    outpw(4096, a[i - 1])
  end;
# a loop entered at its condition that is false at once
  i := 20;
  while i < 10 do
  begin
    a[i] := 0;
    i := i + 1
  end;
  outpw(4096, a[0]);
# a word index wrapping at 16 bits: elements i + 3 for i = 65534 .. 1
  i := 65534;
  while i <> 2 do
  begin
    b[i + 3] := i + 3;
    i := i + 1
  end;
  outp(4096, b[1] + b[4]);
# a byte index wrapping at 256
  k := 253;
  s := 0;
  repeat
    b[k] := k;
    s := s + b[k];
    k := k + 1
  until k = 3;
  outpw(4096, s);
  outp(4096, b[253]);
  outp(4096, b[254]);
  outp(4096, b[255]);
  outp(4096, b[0]);
  outp(4096, b[1]);
  outp(4096, b[2]);
# down by one to the first element
  s := 0;
  i := 3;
  repeat
    i := i - 1;
    s := s + b[i + 253]
  until i = 0;
  outpw(4096, s - 758);
  outpw(4096, i + 1);
  i := 0;
  while i <> 65535 do i := i - 1;
  outpw(4096, i);
  outpw(4096, j - 2);
  outpw(4096, k - 1);
  outpw(4096, b[k] + b[k + 252] - 253 + 4)
end.
