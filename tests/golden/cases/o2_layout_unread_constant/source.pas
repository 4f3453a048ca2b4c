# A program without routines keeps its storage after the main program; under
# -O2 the word of a constant read only as a number is left out, while one that
# a statement assigns is read from memory and keeps its word.
program counts(output);
const limit = 200;
const step = 3;
var i: word;
begin
  i := 0;
  while i < limit do i := i + step;
  step := 4;
  outpw(4096, i);
  outpw(4096, step)
end.
