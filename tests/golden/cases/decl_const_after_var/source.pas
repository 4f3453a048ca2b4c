program p(x);
var a: byte;
const k = 1;
begin end.
