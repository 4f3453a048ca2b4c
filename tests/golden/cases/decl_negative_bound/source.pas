program p(x);
var a: array [-1..3] of byte;
begin end.
