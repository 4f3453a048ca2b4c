# expect: w0 w10 w20 w30 w40 w100 b5 b9
program arrays(output);
var a: array [0..4] of word;
var b: array [0..3] of byte;
var i: word;
var s: word;
begin
  i := 0;
  while i < 5 do
  begin
    a[i] := i * 10;
    i := i + 1
  end;
  i := 0;
  s := 0;
  while i < 5 do
  begin
    outpw(4096, a[i]);
    s := s + a[i];
    i := i + 1
  end;
  outpw(4096, s);
  b[0] := 5;
  b[3] := 9;
  outp(4096, b[0]);
  outp(4096, b[3])
end.
