# An interrupt routine with a local that calls a routine whose expression
# needs CX to R2CH: the entry saves BP up to R2CH, the body restores them in
# reverse and ends in RTI; the vector word is written at the entry.
program irq(output);
var ticks: word;
var w: word;
procedure deep(n: word);
begin
  w := n + (n + (n + (n + 1)))
end;
procedure tick;
interrupt $FFF0;
var step: byte;
begin
  step := 1;
  ticks := ticks + step;
  deep(ticks)
end;
begin
  enable;
  disable
end.
