# expect: b30 b10 b200 b4 b2 b44
program bytearith(output);
var x: byte;
var y: byte;
begin
  x := 20;
  y := 10;
  outp(4096, x + y);
  outp(4096, x - y);
  outp(4096, x * y);
  outp(4096, x div 5);
  outp(4096, x mod 3);
  outp(4096, (x + 2) * 2)
end.
