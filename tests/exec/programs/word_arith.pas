# expect: w7 w3 w10 w2 w1 w40 w1 w65535 w300
program wordarith(output);
var a: word;
var b: word;
var c: word;
begin
  a := 5;
  b := 2;
  outpw(4096, a + b);
  outpw(4096, a - b);
  outpw(4096, a * b);
  outpw(4096, a div b);
  outpw(4096, a mod b);
  outpw(4096, a shl 3);
  outpw(4096, a shr 2);
  c := 0;
  outpw(4096, c - 1);
  c := 100;
  outpw(4096, c * 3)
end.
