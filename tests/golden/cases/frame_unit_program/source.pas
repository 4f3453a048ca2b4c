unit demo interface;
program p(x);
begin end.
