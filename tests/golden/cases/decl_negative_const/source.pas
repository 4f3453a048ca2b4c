program p(x);
const a = -1;
begin end.
