program p(x);
#var a: byte;
var b: byte;
# x
begin end.
#last