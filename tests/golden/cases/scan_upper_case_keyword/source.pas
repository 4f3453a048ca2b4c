PROGRAM p(x); begin end.
