# Products and quotients by constants and variables: shifts, a byte move,
# shifts and adds, the MULs that reach the low 16 bits, bytes whose high
# byte is 0, masks and shifts for powers of two, IDIV, and a port read under
# a product by 0 or a remainder by 1, which still happens.
program products(output);
var w: word;
var u: word;
var b: byte;
var n: integer;
begin
  w := w * 8;
  w := w * 768;
  w := w * 10;
  w := w * 25173;
  w := w * 200;
  w := (w + 1) * 5;
  w := b * 300;
  w := w * u;
  w := b * w;
  w := wrd(b) * 7;
  n := n * 3;
  w := w div 16;
  w := w mod 512;
  w := w mod 16;
  w := w div 10;
  b := b div 4;
  b := b mod 8;
  b := b * 4;
  w := wrd(inp(4096)) * 0;
  w := wrd(inp(4096)) mod 1
end.
