# A unit holding an interrupt routine and the globals it uses: its vector
# word is written from inside the included file. Straight-line code only.
implementation;
var received: byte;
var last: char;
procedure start;
begin
  received := 0;
  last := 0
end;
function count: byte;
begin
  count := received
end;
procedure echo;
interrupt $FFD6;
var status: byte;
begin
  status := inp($102E);
  last := inp($102F);
  outp($102F, last - 32);
  received := received + 1
end;
.
