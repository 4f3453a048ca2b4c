program p();
begin end.
