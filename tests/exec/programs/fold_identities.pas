# Identities and strength reductions keep the meaning for every operand
# type: div and mod by a power of two become shr and a mask only for unsigned
# operands, and dropping a constant never drops its width or signedness.
# expect: w0 w40000 w40000 w40000 w40000 w0 w57856 w10000 w0 w-1 w-3 w-28 w-3 w100 w1 w146 w-12768 w-12768 w0 w0 w5000
program foldidentities(output);
var x: word;
var i: integer;
var s: sint;
var b: byte;
begin
  x := 40000;
  i := -7;
  s := -7;
  b := 201;
  outpw(4096, x * 0);
  outpw(4096, x * 1);
  outpw(4096, x + 0);
  outpw(4096, x - 0);
  outpw(4096, x div 1);
  outpw(4096, x mod 1);
  outpw(4096, x * 8);
  outpw(4096, x div 4);
  outpw(4096, x mod 16);
  outpw(4096, i div 4);
  outpw(4096, i mod 4);
  outpw(4096, i * 4);
  outpw(4096, s div 2);
  outpw(4096, b div 2);
  outpw(4096, b mod 4);
  outpw(4096, b * 2);
  outpw(4096, (x * -(-1)) div 2);
  outpw(4096, ((x + 1) + -1) div 2);
  outpw(4096, (i * 0 - 1) div 2);
  outpw(4096, b * 0);
  outpw(4096, x div 8)
end.
