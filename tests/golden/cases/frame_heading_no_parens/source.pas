program p;
begin end.
