# -S keeps its value under -D; variables from $2000 may reach the end of memory.
program high(output);
var big: array [0..999] of word;
begin
  big[999] := 1
end.
