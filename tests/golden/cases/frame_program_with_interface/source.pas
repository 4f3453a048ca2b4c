interface;
unit demo uses io, Timer;
end;
program p(x);
var v: word;
begin end.
