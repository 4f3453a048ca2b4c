# An 8-bit value stored into a 16-bit variable or written by outpw is zero-extended; the
# register's high byte left over from the statement before must not leak in.
# expect: w0 w255 w255
program bytewiden(output);
var b: byte;
var w: word;
var i: integer;
begin
  b := 0;
  w := 256;
  i := b;
  outpw(4096, i);
  b := 255;
  w := 65535;
  i := b;
  outpw(4096, i);
  w := 65535;
  outpw(4096, b)
end.
