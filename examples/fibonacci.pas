# Writes the first twelve Fibonacci numbers to the word port at $1000 (4096).
program fibonacci(output);
var a: word;
var b: word;
var t: word;
var n: byte;
begin
  a := 0;
  b := 1;
  n := 0;
  while n < 12 do
  begin
    outpw(4096, a);
    t := a + b;
    a := b;
    b := t;
    n := n + 1
  end
end.
