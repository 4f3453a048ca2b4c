# The timer tick of docs/language.md, word for word: ten seconds on port B.
# switches: -B:E000 -D:0000
# sim: --reset
# expect: 4100:b1 4100:b2 4100:b3 4100:b4 4100:b5 4100:b6 4100:b7 4100:b8 4100:b9 4100:b10
# A clock: the real-time interrupt counts ticks, the main program polls them.
program clock(output);
# TMSK2: bit 6 (RTII) enables the real-time interrupt.
const tmsk2 = $1024;
# TFLG2: bit 6 (RTIF) is cleared by writing a 1 to it.
const tflg2 = $1025;
const portb = $1004;
var ticks: word;
var seconds: byte;

# $FFF0: the vector of the real-time interrupt.
procedure tick;
interrupt $FFF0;
begin
  ticks := ticks + 1;
  outp(tflg2, $40)
end;

# 244 ticks make about one second.
begin
  ticks := 0;
  seconds := 0;
  outp(tmsk2, $40);
  enable;
  while seconds < 10 do
  begin
    if ticks >= 244 then
    begin
      disable;
      ticks := ticks - 244;
      enable;
      seconds := seconds + 1;
      outp(portb, seconds)
    end
  end;
  outp(tmsk2, 0)
end.
