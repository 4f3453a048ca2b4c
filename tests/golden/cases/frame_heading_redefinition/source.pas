program p(x, p);
begin end.
