# Hello, world on the serial port (SCI) of the 68HC11. The chip's registers
# sit at $1000 (4096) after reset: BAUD $102B, SCCR2 $102D, SCSR $102E and
# SCDR $102F. A byte written to SCDR is sent once TDRE (bit 7 of SCSR) says
# the transmit register is free; TC (bit 6) says the last byte is out.
# sim: --regs 1000
# serial: Hello, world!\n
program hello(output);
const baud = 4139;
const sccr2 = 4141;
const scsr = 4142;
const scdr = 4143;

procedure send(c: byte);
begin
  while (inp(scsr) and 128) = 0 do
  begin
  end;
  outp(scdr, c)
end;

begin
# 9600 baud from an 8 MHz crystal; then the transmitter on (TE).
  outp(baud, 48);
  outp(sccr2, 8);
  send(chr(72)); send(chr(101)); send(chr(108)); send(chr(108));
  send(chr(111)); send(chr(44)); send(chr(32)); send(chr(119));
  send(chr(111)); send(chr(114)); send(chr(108)); send(chr(100));
  send(chr(33)); send(chr(10));
  while (inp(scsr) and 64) = 0 do
  begin
  end
end.
