# An interrupt routine in a unit calling a routine of another unit: every
# cell is saved, since that routine's code is compiled elsewhere.
unit timer interface;
uses counter;
procedure count;
implementation;
var hits: byte;
procedure tick;
interrupt $FFE6;
begin
  hits := hits + 1;
  count
end;
.
