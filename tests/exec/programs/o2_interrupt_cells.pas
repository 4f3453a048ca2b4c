# An interrupt routine that calls a function compiled with -O2, whose deep
# expression spills into the direct-page cells, while the main program is in
# the middle of deep expressions of its own that spill into the same cells:
# the routine's entry must save what its callee uses, so every result of
# the main program's loop is the same. It counts the results that differ.
# switches: -B:E000 -D:0000
# sim: --reset
# expect: 4100:w0 4100:b1
program cells(output);
const tmsk2 = $1024;
const tflg2 = $1025;
const portb = $1004;
var a: word;
var b: word;
var c: word;
var d: word;
var e: word;
var f: word;
var first: word;
var r: word;
var wrong: word;
var k: word;
var ticks: byte;
var churned: word;

function churn(n: word): word;
  var u: word;
begin
  u := n + 7;
  churn := n - (u + (n xor (u * (n + u))))
end;

procedure tick;
interrupt $FFF0;
begin
  ticks := ticks + 1;
  churned := churn(churned + ticks);
  outp(tflg2, $40)
end;

begin
  ticks := 0;
  churned := 1;
  a := 1000;
  b := 3;
  c := 65000;
  d := 200;
  e := 7;
  f := 300;
  first := a - (b + (c xor (d * (e + f))));
  wrong := 0;
  outp(tmsk2, $40);
  enable;
  k := 0;
  while k < 3000 do
  begin
    r := a - (b + (c xor (d * (e + f))));
    if r <> first then wrong := wrong + 1;
    k := k + 1
  end;
  disable;
  outp(tmsk2, 0);
  outpw(portb, wrong);
  if ticks > 3 then outp(portb, 1) else outp(portb, 0)
end.
