program p(x);
var a: byte; b: word;
begin end.
