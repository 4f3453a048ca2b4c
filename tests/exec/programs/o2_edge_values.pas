# Values at the edges of their types, read from ports so that nothing is
# folded: byte and word wrap, sint and integer at their ends, signed and
# mixed compares, shifts by 0, 15 and 16, div and mod of negative values
# by powers of two and by other divisors, in the main program (globals) and
# in a function (parameters and locals).
# input: 255,0,127,128,65535,32767,32768,65529,0,15,16,65533,7
# expect: b0 b255 b1 b128 b127 w0 w32768 w32767 w254 b1 b1 b1 b1 b0 b1 b1 b1 w65535 w1 w65535 w65535 w0 w65535 w32768 b255 b255 b1 w65533 w65535 w65535 w65533 w3 w65535 w65535 w0 w32768 w0 w65408 w0 w32766 w253 b192 b0 b15 b15 b0 b255 w65535 w0 b1 b1 b0 w57344 w0 w4096 w0 b192 b0 w54612 b1 b0 w65529 w65529 b0 b1 b1 w65535 w65533 w0 w65529 b63 b1 w65533 b0 b255 w0 w0 b0 b0 b1 w8191 w3 w61441 w16383 b63 b1 w10923
program edges(output);
var b: byte;
var z: byte;
var s: sint;
var t: sint;
var w: word;
var i: integer;
var j: integer;
var n: integer;
var k: word;
var c0: byte;
var c15: byte;
var c16: byte;
function mix(pb: byte; ps: sint; pi: integer; pw: word; pc: byte): integer;
  var lb: byte;
  var li: integer;
begin
  lb := pb + 1;
  outp(4096, lb);
  lb := lb - 1;
  outp(4096, lb);
  li := pi shr pc;
  outpw(4096, li);
  li := pi shl pc;
  outpw(4096, li);
  if ps < pb then outp(4096, 1) else outp(4096, 0);
  if pi < pw then outp(4096, 1) else outp(4096, 0);
  if ps > -1 then outp(4096, 1) else outp(4096, 0);
  outpw(4096, pi div 4);
  outpw(4096, pi mod 4);
  outpw(4096, pi div -8);
  outpw(4096, pi mod 16384);
  outp(4096, ps div 2);
  outp(4096, ps mod 2);
  mix := pi div 3 + pi mod 3
end;
begin
  b := inp(4096);
  z := inp(4096);
  s := inp(4096);
  t := inp(4096);
  w := inpw(4096);
  i := inpw(4096);
  j := inpw(4096);
  n := inpw(4096);
  c0 := inp(4096);
  c15 := inp(4096);
  c16 := inp(4096);
  k := inpw(4096);
  outp(4096, b + 1);
  outp(4096, z - 1);
  outp(4096, b * b);
  outp(4096, s + 1);
  outp(4096, t - 1);
  outpw(4096, w + 1);
  outpw(4096, i + 1);
  outpw(4096, j - 1);
  outpw(4096, b + w);
  if s + 1 < 0 then outp(4096, 1) else outp(4096, 0);
  if t < s then outp(4096, 1) else outp(4096, 0);
  if b > t then outp(4096, 1) else outp(4096, 0);
  if j < i then outp(4096, 1) else outp(4096, 0);
  if w > i then outp(4096, 1) else outp(4096, 0);
  if j < 0 then outp(4096, 1) else outp(4096, 0);
  if w >= 32768 then outp(4096, 1) else outp(4096, 0);
  if t <= -128 then outp(4096, 1) else outp(4096, 0);
  outpw(4096, w shl c0);
  outpw(4096, w shr c15);
  outpw(4096, j shr c15);
  outpw(4096, j shr c16);
  outpw(4096, i shl c16);
  outpw(4096, n shr 15);
  outpw(4096, n shl 15);
  outp(4096, t shr 7);
  outp(4096, b shl 0);
  outp(4096, b shr 7);
  outpw(4096, n div 2);
  outpw(4096, n mod 2);
  outpw(4096, n div 4);
  outpw(4096, n mod 4);
  outpw(4096, n div -2);
  outpw(4096, n mod -2);
  outpw(4096, n div 7);
  outpw(4096, n mod 7);
  outpw(4096, j div -1);
  outpw(4096, j mod -1);
  outpw(4096, j div 256);
  outpw(4096, j mod 256);
  outpw(4096, k div 2);
  outpw(4096, k mod 256);
  outp(4096, t div 2);
  outp(4096, t mod 4);
  outp(4096, b div 16);
  outp(4096, b mod 16);
  outpw(4096, mix(b, t, j, w, c15));
  outpw(4096, mix(z, s, n, k, c0));
  outpw(4096, mix(b, s, i, z, c16))
end.
