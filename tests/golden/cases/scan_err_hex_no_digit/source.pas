program hex(output);
var w: word;
begin
  w := $ 12
end.
