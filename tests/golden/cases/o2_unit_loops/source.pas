# A program that uses a unit: the unit's code (an interrupt routine, an _asm
# line) may change the program's globals while its loops run, so under -O2
# a global counter stays in memory and every round reads the globals again.
interface;
unit main
uses countu;
procedure start;
end;
program unitloops(output);
var k: word;
var n: word;
var flag: word;
begin
  start;
  n := 10;
  k := 0;
  while k < n do k := k + 1;
  outpw(4096, k);
  flag := 1;
  k := 0;
  while flag = 1 do
  begin
    k := k + 1;
    if k = n then flag := 0
  end;
  outpw(4096, k)
end.
