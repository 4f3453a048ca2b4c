# Hexadecimal numbers in a constant, an array bound, ports and expressions:
# each is the number a decimal literal of the same value would be.
program hex(output);
const portb = $1004;
const top = $FFFF;
var table: array [0..$f] of byte;
var b: byte;
var w: word;
begin
  table[$A] := $7F;
  b := table[$a] + $01;
  w := $fffe + b;
  outp(portb, b);
  outpw($1000, w and $00FF)
end.
