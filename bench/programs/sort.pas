# Insertion sort of 24 pseudo-random words (x := x * 25173 + 13849 from 1),
# written in ascending order.
# expect: w3882 w8573 w9865 w11930 w14513 w16421 w19417 w20196 w20919 w21259 w26076 w30502 w32824 w35284 w36303 w39022 w41787 w44130 w45005 w51934 w61087 w63139 w65200 w65216
program sort(output);
var a: array [0..24] of word;
var n: word;
var i: word;
var j: word;
var key: word;
var moving: word;
var seed: word;
begin
  n := 24;
  seed := 1;
  i := 0;
  while i < n do
  begin
    seed := seed * 25173 + 13849;
    a[i] := seed;
    i := i + 1
  end;
  i := 1;
  while i < n do
  begin
    key := a[i];
    j := i;
    moving := 1;
    while moving = 1 do
    begin
      if j = 0 then moving := 0
      else if a[j - 1] > key then
      begin
        a[j] := a[j - 1];
        j := j - 1
      end
      else moving := 0
    end;
    a[j] := key;
    i := i + 1
  end;
  i := 0;
  while i < n do
  begin
    outpw(4096, a[i]);
    i := i + 1
  end
end.
