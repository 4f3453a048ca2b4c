# chr keeps the low byte only, also when its value is then stored into a word.
# expect: w254 w255
program chrcut(output);
var i: integer;
var w: word;
begin
  i := 510;
  w := chr(i);
  outpw(4096, w);
  outpw(4096, chr(0 - 1))
end.
