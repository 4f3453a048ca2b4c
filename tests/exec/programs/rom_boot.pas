# Firmware for a ROM at $E000 with its variables from $0000: it boots from the
# reset vector, a real-time interrupt routine counts five ticks and hands each
# to a unit, and the main program polls. The unit's globals come first in
# RAM (TOTAL at $0000, LAST at $0002), then the program's (TICKS at $0003),
# as the raw reads inp(1) and inp(3) show.
# switches: -B:E000 -D:0000
# sim: --reset
# unit: ramlog.pas
# expect: 4100:b5 4100:b15 4100:b15 4100:b5 4100:b9
interface;
unit boot
uses ramlog;
procedure clear;
procedure add(n: byte);
function sum: word;
end;
program firmware(output);
const portb = $1004;
const tmsk2 = $1024;
const tflg2 = $1025;
var ticks: byte;
var done: boolean;
var seen: array [0..2] of byte;

procedure tick;
interrupt $FFF0;
begin
  ticks := ticks + 1;
  add(ticks);
  if ticks = 5 then outp(tmsk2, 0);
  outp(tflg2, $40)
end;

begin
  clear;
  ticks := 0;
  seen[0] := 7;
  seen[1] := 8;
  seen[2] := 9;
  outp(tmsk2, $40);
  enable;
  repeat
    done := ticks >= 5
  until done;
  disable;
  outp(portb, ticks);
  outp(portb, sum);
  outp(portb, inp(1));
  outp(portb, inp(3));
  outp(portb, seen[2])
end.
