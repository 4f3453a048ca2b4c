program p(x);
var a: byte
begin end.
