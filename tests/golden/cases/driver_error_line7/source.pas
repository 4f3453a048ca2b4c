program p(x);
const a = 1;

var b: word;


var c byte;
begin end.
