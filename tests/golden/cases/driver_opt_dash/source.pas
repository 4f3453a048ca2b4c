program p(x); begin end.
