# Hexadecimal and character literals are the numbers they stand for, in
# constants, bounds, ports and expressions; true and false are $FF and $00,
# and a routine's own declaration of true hides the constant there.
# expect: 4100:b72 4100:b105 4100:b39 4100:b32 w65535 w4100 b15 w4164 w25 b9 w14884 w65470
# expect: b255 b0 b1 b2 b7 b255 w935
program literals(output);
const portb = $1004;
const quote = '''';
const top = $FFFF;
var table: array [0..$F] of byte;
var ch: char;
var flag: boolean;
var w: word;
procedure hidden;
var true: byte;
begin
  true := 7;
  outp(4096, true)
end;
begin
  outp(portb, 'H');
  outp(portb, 'i' + 0);
  outp(portb, quote);
  outp(portb, ' ');
  outpw($1000, top);
  outpw(4096, portb);
  table[$f] := $0F;
  outp($1000, table[15]);
  w := portb + 'A' - 1;
  outpw(4096, w + 0);
  ch := '9';
  outpw(4096, ch - '0' + $10);
  outp(4096, ch - '0');
  outpw(4096, 'z' * 'z');
  outpw(4096, not 'A');
  flag := true;
  outp(4096, flag);
  flag := false;
  outp(4096, flag);
  if true and not false then outp(4096, 1);
  if flag = false then outp(4096, 2);
  hidden;
  flag := 3 > 2;
  outp(4096, flag = true);
  outpw(4096, -'A' + 1000)
end.
