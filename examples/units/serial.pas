# A unit for the serial port (SCI): serialon switches the transmitter on at
# 9600 baud (8 MHz crystal), send writes one byte once the transmit register
# is free (TDRE), and drain waits until the last byte is out (TC).
# Its waiting loops are written in assembly with labels of their own: the
# compiler numbers its labels (LL1, ...) afresh in every compilation, so a
# unit's compiled loops would clash with the program's.
implementation;
const baud = 4139;
const sccr2 = 4141;
const scdr = 4143;

procedure serialon;
begin
  outp(baud, 48);
  outp(sccr2, 8)
end;

procedure send(c: byte);
begin
  _asm SERTDRE LDAA $102E
; _asm  BPL SERTDRE
; outp(scdr, c)
end;

procedure drain;
begin
  _asm SERTC LDAA $102E
; _asm  ANDA #$40
; _asm  BEQ SERTC
end;
.
