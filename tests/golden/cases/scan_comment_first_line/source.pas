# comment line
program p(x) begin end.
