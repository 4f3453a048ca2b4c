program hex(output);
var w: word;
begin
  w := $1;
  w := $10000
end.
