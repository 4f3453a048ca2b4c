program p(x);
const a = 1; b = 2;
begin end.
