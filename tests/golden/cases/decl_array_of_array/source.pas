program p(x);
var a: array [0..3] of array [0..1] of byte;
begin end.
