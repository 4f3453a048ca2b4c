# A unit and the program both have loops and conditions, so both number
# their labels from LL1: each file keeps its own.
# unit: countu.pas
# expect: w1 w2 w100 w1 w9
interface;
unit counting
uses countu;
procedure countdown(n: word);
end;
program loops(output);
var i: word;
begin
  i := 0;
  while i < 2 do
  begin
    countdown(i + 1);
    i := i + 1
  end;
  if i = 2 then
    outpw(4096, 9)
end.
