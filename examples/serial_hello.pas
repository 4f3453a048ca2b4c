# Writes "Hello, 68HC11!", a carriage return and a line feed to the serial
# data register SCDR ($102F), one character at a time, each once the transmit
# data register empty flag (TDRE, $80) of the status register SCSR ($102E)
# shows the transmitter ready. Then writes the number of characters sent and
# the number of times it had to wait to port B ($1004).
# On the simulator every status read takes the next input value, e.g.
#   hc11-sim --input 0,0,128,128,128,128,128,128,128,128,128,128,128,128,128,128,128,128 PROG
program hello(output);
const scsr = $102E;
const scdr = $102F;
const portb = $1004;
const tdre = $80;
const cr = 13;
const lf = 10;
var sent: byte;
var waits: word;
function ready: boolean;
begin
  ready := (inp(scsr) and tdre) <> 0
end;
procedure send(c: char);
begin
  while not ready do
    waits := waits + 1;
  outp(scdr, c);
  sent := sent + 1
end;
begin
  sent := 0;
  waits := 0;
  send('H'); send('e'); send('l'); send('l'); send('o'); send(',');
  send(' '); send('6'); send('8'); send('H'); send('C'); send('1');
  send('1'); send('!');
  send(chr(cr));
  send(chr(lf));
  outp(portb, sent);
  outpw(portb, waits)
end.
