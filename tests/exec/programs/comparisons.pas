# expect: b1 b0 b1 b1 b0 b1 b1 b0 b0 b1 b1 b0
program compare(output);
var a: word;
var b: word;
var r: byte;
procedure show(c: boolean);
begin
  if c then outp(4096, 1) else outp(4096, 0)
end;
begin
  a := 3;
  b := 7;
  show(a < b);
  show(a > b);
  show(a <= b);
  show(a <> b);
  show(a = b);
  show(b >= a);
  show(a <= 3);
  show(a < 3);
  show(b = 3);
  show(b = 7);
  show(a >= 3);
  show(b < 3)
end.
