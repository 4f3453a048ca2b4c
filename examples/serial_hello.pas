# Writes "Hello, 68HC11!", a carriage return and a line feed to the serial
# data register SCDR ($102F), one character at a time, each once the transmit
# data register empty flag (TDRE, $80) of the status register SCSR ($102E)
# shows the transmitter ready. Then writes the number of characters sent and
# the number of times it had to wait to port B ($1004).
# On the simulator every status read takes the next input value, e.g.
#   hc11-sim --input 0,0,128,128,128,128,128,128,128,128,128,128,128,128,128,128,128,128 PROG
# input: 0,0,128,128,128,128,128,128,128,128,128,128,128,128,128,128,128,128
# expect: 4143:b72 4143:b101 4143:b108 4143:b108 4143:b111 4143:b44 4143:b32 4143:b54 4143:b56 4143:b72 4143:b67 4143:b49 4143:b49 4143:b33 4143:b13 4143:b10 4100:b16 4100:w2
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
