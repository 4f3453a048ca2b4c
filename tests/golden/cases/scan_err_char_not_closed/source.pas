program chars(output);
var ch: char;
begin
  ch := 'A';
  ch := 'B
end.
