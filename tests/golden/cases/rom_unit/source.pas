# A unit's output is the same with -D: the program's RAM line places its globals.
implementation;
var total: word;
procedure add(n: word);
begin
  total := total + n
end;
.
