program p(x);
var count: word;
var Count: byte;
begin end.
