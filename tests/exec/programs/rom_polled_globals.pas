# The main program polls globals that an output-compare routine changes: a
# byte copied into another before the loop and again on every round, and an
# element of an array whose index the routine moves. What the registers held
# before a round must not stand for what the globals hold after it.
# switches: -B:E000 -D:0100 -S:01FF
# sim: --reset
# expect: 4100:b3 4100:b3 4100:b30
program polled(output);
const portb = $1004;
const tcnt = $100E;
const toc2 = $1018;
const tmsk1 = $1022;
const tflg1 = $1023;
var count: byte;
var seen: byte;
var slot: word;
var marks: array [0..3] of byte;
var found: byte;

# Output compare 2, every 2000 E cycles: three ticks, then it stops.
procedure compare;
interrupt $FFE6;
begin
  count := count + 1;
  slot := count;
  outpw(toc2, inpw(toc2) + 2000);
  if count = 3 then outp(tmsk1, 0);
  outp(tflg1, $40)
end;

begin
  count := 0;
  slot := 0;
  marks[0] := 0;
  marks[1] := 10;
  marks[2] := 20;
  marks[3] := 30;
  outpw(toc2, inpw(tcnt) + 2000);
  outp(tflg1, $40);
  outp(tmsk1, $40);
  enable;
  seen := count;
  repeat
    seen := count
  until seen = 3;
  found := marks[slot];
  repeat
    found := marks[slot]
  until found = 30;
  disable;
  outp(portb, count);
  outp(portb, seen);
  outp(portb, found)
end.
