program p(x);
var a: array [0..3] of foo;
begin end.
