# An interrupt routine that reads what the main program's loops write: a
# count that a loop steps and a sum that a loop adds to, each of which -O2
# could keep in a register while the loop runs if no other code could see
# it. Each loop ends only once the routine has seen the value in memory, so
# a value kept in a register instead hangs the program.
# switches: -B:E000 -D:0000
# sim: --reset
# expect: 4100:b1 4100:b2 4100:b3
program watched(output);
const tmsk2 = $1024;
const tflg2 = $1025;
const portb = $1004;
var k: word;
var sum: word;
var stage: byte;
var i: word;

procedure tick;
interrupt $FFF0;
begin
  if (stage = 0) and (k >= 200) then stage := 1;
  if (stage = 1) and (sum >= 600) then stage := 2;
  if (stage = 2) and (i >= 50) then stage := 3;
  outp(tflg2, $40)
end;

begin
  stage := 0;
  k := 0;
  sum := 0;
  i := 0;
  outp(tmsk2, $40);
  enable;
  while stage = 0 do k := k + 1;
  outp(portb, stage);
  while stage = 1 do sum := sum + 3;
  outp(portb, stage);
  k := 0;
  while k < 60000 do
  begin
    if stage = 2 then i := i + 1;
    k := k + 1
  end;
  disable;
  outp(tmsk2, 0);
  outp(portb, stage)
end.
