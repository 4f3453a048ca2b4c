program edge(output);
var a: array [0..7] of word;
var r: real;
var k, m: sint;
var w: word;
var b: byte;
procedure t;
interrupt $FFE6;
begin
  m := (k div 3) - (a[b] + a[r]);

  a[r] := k div 3;
  outp(4096 + r, k div 3)
end;
begin
  m := (k div 3) - (a[b] + a[r]);
  a[r] := k div 3;
  outp(4096 + r, k div 3)
end.
