# The narrower operand of an operation is widened in it by its own
# signedness (a sint sign-extended, a byte zero-extended), and two 8-bit
# operands stay 8-bit and wrap. Under -O the immediate, constant-multiply and
# memory-operand forms keep the operation's width: 8-bit next to a byte, the
# general form for a variable of another width.
# expect: b44 w1200 w9 w199 w-10 w6000 w6000 w1 b0 b44 b44 w60000 w100 w500
# expect: w65535 w65535 w200 b255 b56 b55 b0 w-90 b166
program widen(output);
var b, c: byte;
var s: sint;
var w: word;
var i: integer;
begin
  b := 200;
  c := 100;
  outp(4096, b + c);
  w := 1000;
  outpw(4096, b + w);
  s := -1;
  w := 10;
  outpw(4096, s + w);
  i := -1;
  outpw(4096, b + i);
  outpw(4096, s * w);
  outpw(4096, b * w * 3);
  outpw(4096, w * b * 3);
  outpw(4096, i * s);
  b := 255;
  outp(4096, b + 1);
  b := 100;
  outp(4096, b * 3);
  c := 3;
  outp(4096, b * c);
  w := 300;
  b := 200;
  outpw(4096, w * b);
  outpw(4096, w - b);
  outpw(4096, w + b);
  outpw(4096, ord(s));
  outpw(4096, wrd(s));
  outpw(4096, ord(b));
  outp(4096, chr(i));
  outp(4096, -b);
  outp(4096, not b);
  outp(4096, not s);
  s := -10;
  c := 9;
  outpw(4096, s * wrd(c));
  outp(4096, s * c)
end.
