implementation;
function blend(a: word; x: real; b: byte): real;
begin
  blend := x + a + b
end;
.
