# A unit with globals of its own: under -D they lie in RAM before those of
# the program that includes it. Straight-line code only.
implementation;
var total: word;
var last: byte;
procedure clear;
begin
  total := 0;
  last := 0
end;
procedure add(n: byte);
begin
  total := total + n;
  last := n
end;
function sum: word;
begin
  sum := total
end;
.
