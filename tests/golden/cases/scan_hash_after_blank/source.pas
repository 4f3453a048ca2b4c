program p(x);
 #x
begin end.
