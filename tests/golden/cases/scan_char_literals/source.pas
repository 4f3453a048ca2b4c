# Character literals: the code of a printable character, a quote written
# twice, in a constant and in expressions.
program chars(output);
const quote = '''';
var ch: char;
var w: word;
begin
  ch := 'A';
  if ch = 'A' then outp($102F, ' ');
  w := ch - '0' + '~';
  outp($102F, quote)
end.
