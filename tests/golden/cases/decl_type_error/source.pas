program p(x);
var a: begin;
begin end.
