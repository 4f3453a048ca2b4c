# The serial receive routine lives in a unit compiled without -D, the program
# with it: the unit's globals still go to RAM, before the program's, and the
# unit's vector is in place when the program boots.
# switches: -B:E000 -D:0000
# sim: --reset --input-text abc
# unit-switches:
# unit: sciecho.pas
# serial: ABC
# expect: 4100:b3 4100:b99 4100:b3
interface;
unit main
uses sciecho;
procedure start;
function count: byte;
end;
program serial(output);
const portb = $1004;
var n: byte;
var done: boolean;
begin
  start;
  outp($102D, $2C);
  enable;
  repeat
    n := count;
    done := n >= 3
  until done;
  disable;
  outp(portb, n);
  outp(portb, inp(1));
  outp(portb, inp(2))
end.
