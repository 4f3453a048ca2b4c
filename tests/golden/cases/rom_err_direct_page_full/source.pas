# 112 bytes fit from $80 up to $EF: c takes the last one, d is one too many.
program p(output);
var a: array [0..99] of byte;
var b: array [0..10] of byte;
var c: byte;
var d: byte;
begin
end.
