# An output-compare routine counts ten ticks and sums their squares while the
# main program polls, evaluating a deep expression again and again: every
# pseudo-register the routine changes must come back, or the main program
# counts a wrong value in bad. Variables from $0100, stack at $01FF.
# switches: -B:E000 -D:0100 -S:01FF
# sim: --reset
# expect: 4100:b10 4100:b1 4100:b129 4100:b0
program ticks(output);
const portb = $1004;
const tcnt = $100E;
const toc2 = $1018;
const tmsk1 = $1022;
const tflg1 = $1023;
var count: byte;
var total: word;
var z: word;
var a, b, c, d, e, v: word;
var bad: byte;
var done: boolean;

# Output compare 2, every 2000 E cycles.
procedure compare;
interrupt $FFE6;
var sq: word;
begin
  count := count + 1;
  sq := count * count;
  total := total + (sq + (z + (z + (z + z))));
  outpw(toc2, inpw(toc2) + 2000);
  if count = 10 then outp(tmsk1, 0);
  outp(tflg1, $40)
end;

begin
  count := 0;
  total := 0;
  bad := 0;
  z := 0;
  a := 1;
  b := 2;
  c := 3;
  d := 4;
  e := 5;
  outpw(toc2, inpw(tcnt) + 2000);
  outp(tflg1, $40);
  outp(tmsk1, $40);
  enable;
  repeat
    v := a + (b + (c + (d + e)));
    if v <> 15 then bad := bad + 1;
    done := count >= 10
  until done;
  disable;
  outp(portb, count);
  outp(portb, total shr 8);
  outp(portb, total);
  outp(portb, bad)
end.
