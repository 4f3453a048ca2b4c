# Elements copied within one array at constant distances from one variable
# index: shifting a word buffer up and down, a byte buffer, an integer index
# below 0, the same element, and copies whose index is not of that form.
# expect: w0 w0 w1 w2 w3 w4 w5 w6 w0 w1 w2 w3 w4 w5 w6 w6 b30 b20 b30 b30 w6 w6 w4 w4
program copies(output);
var a: array [0..7] of word;
var c: array [0..3] of byte;
var j: word;
var i: integer;
var b: byte;
begin
  j := 0;
  while j < 8 do
  begin
    a[j] := j;
    j := j + 1
  end;
  j := 7;
  while j > 0 do
  begin
    a[j] := a[j - 1];
    j := j - 1
  end;
  j := 0;
  while j < 8 do
  begin
    outpw(4096, a[j]);
    j := j + 1
  end;
  j := 0;
  while j < 7 do
  begin
    a[j] := a[j + 1];
    j := j + 1
  end;
  a[j] := a[j];
  j := 0;
  while j < 8 do
  begin
    outpw(4096, a[j]);
    j := j + 1
  end;
  c[0] := 10; c[1] := 20; c[2] := 30; c[3] := 40;
  i := -1;
  c[i + 4] := c[i + 3];
  c[i + 1] := c[i + 4];
  j := 0;
  while j < 4 do
  begin
    outp(4096, c[j]);
    j := j + 1
  end;
  b := 1;
  a[b] := a[b + 6];
  outpw(4096, a[1]);
  j := 2;
  a[j + 1] := a[j * 2];
  outpw(4096, a[7]);
  outpw(4096, a[3]);
  outpw(4096, a[j + 2])
end.
