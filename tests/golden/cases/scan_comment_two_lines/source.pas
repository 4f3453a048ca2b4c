#one ( { ;
#two
program p(x) begin end.
