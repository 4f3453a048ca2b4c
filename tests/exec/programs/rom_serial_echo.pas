# A serial receive interrupt echoes each byte it receives in upper case, once
# the transmitter is free; the main program waits for five bytes.
# switches: -B:E000 -D:0000
# sim: --reset --input-text hello
# serial: HELLO
# expect: 4100:b5
program echo(output);
const portb = $1004;
const sccr2 = $102D;
const scsr = $102E;
const scdr = $102F;
var count: byte;
var done: boolean;

procedure received;
interrupt $FFD6;
var ch: byte;
var status: byte;
begin
  status := inp(scsr);
  ch := inp(scdr);
  if ch >= 'a' then ch := ch - 32;
  repeat
    status := inp(scsr)
  until status >= 128;
  outp(scdr, ch);
  count := count + 1
end;

# RIE, TE and RE on.
begin
  count := 0;
  outp(sccr2, $2C);
  enable;
  repeat
    done := count >= 5
  until done;
  disable;
  outp(portb, count)
end.
