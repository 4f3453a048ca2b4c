program p(x);
const n = 3;
var n: byte;
begin end.
