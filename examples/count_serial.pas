# Counts from 0 to 9 on the serial port through the unit units/serial.pas,
# compiled on its own to SERIAL.A11 and pulled in by the assembler.
# unit: serial.pas
# sim: --regs 1000
# serial: 0123456789\n
interface;
unit counting
uses serial;
procedure serialon;
procedure send(c: byte);
procedure drain;
end;
program count(output);
var digit: byte;
begin
  serialon;
  digit := 48;
  while digit <= 57 do
  begin
    send(digit);
    digit := digit + 1
  end;
  send(chr(10));
  drain
end.
