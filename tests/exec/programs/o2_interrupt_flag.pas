# A flag loop whose flag only an interrupt routine clears, and a loop up to
# a bound that it raises: under -O2 the main program reads both again on
# every round (nothing it does itself changes them).
# switches: -B:E000 -D:0000
# sim: --reset
# expect: 4100:b0 4100:b1 4100:b3
program poll(output);
const tmsk2 = $1024;
const tflg2 = $1025;
const portb = $1004;
var running: word;
var limit: word;
var ticks: byte;
var k: word;

procedure tick;
interrupt $FFF0;
begin
  ticks := ticks + 1;
  if ticks = 2 then running := 0;
  if ticks >= 3 then limit := 0;
  outp(tflg2, $40)
end;

begin
  ticks := 0;
  outp(tmsk2, $40);
  enable;
  running := 1;
  limit := 65535;
  while running = 1 do
  begin
  end;
  outp(portb, running);
  outp(portb, ticks - 1);
  limit := 65535;
  k := 0;
  while k < limit do
  begin
    k := 5
  end;
  disable;
  outp(tmsk2, 0);
  outp(portb, ticks)
end.
