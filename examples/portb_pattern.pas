# A bit walking across port B ($1004), one step every 2000 E cycles (1 ms at
# 2 MHz), paced by the free-running counter TCNT ($100E).
# sim: --regs 1000
# expect: 4100:b1 4100:b2 4100:b4 4100:b8 4100:b16 4100:b32 4100:b64 4100:b128 4100:b0
program pattern(output);
const portb = 4100;
const tcnt = 4110;
const period = 2000;
var bit: byte;
var step: byte;
var start: word;
begin
  bit := 1;
  step := 0;
  start := inpw(tcnt);
  while step < 9 do
  begin
    outp(portb, bit);
# Wait until TCNT is one period past the last step.
    while inpw(tcnt) - start < period do
    begin
    end;
    start := start + period;
    bit := bit shl 1;
    step := step + 1
  end
end.
