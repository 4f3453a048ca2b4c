# expect: w15 b3 w8
program locals(output);
procedure work(n: word);
var a: word;
var b: byte;
var c: word;
begin
  a := n * 3;
  b := 3;
  c := a - 7;
  outpw(4096, a);
  outp(4096, b);
  outpw(4096, c)
end;
begin
  work(5)
end.
