# expect: b1 b0 b1 b0 b1 b1
program bools(output);
var p: boolean;
var q: boolean;
procedure show(c: boolean);
begin
  if c then outp(4096, 1) else outp(4096, 0)
end;
begin
  p := 1 < 2;
  q := 2 < 1;
  show(p);
  show(q);
  show(p or q);
  show(p and q);
  show(not q);
  show(p xor q)
end.
