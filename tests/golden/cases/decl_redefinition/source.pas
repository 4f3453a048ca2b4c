program p(x);
var a: byte;
var b, a: word;
begin end.
