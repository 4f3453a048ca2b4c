# Writes the first twelve Fibonacci numbers to the word port at $1000 (4096).
# expect: w0 w1 w1 w2 w3 w5 w8 w13 w21 w34 w55 w89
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
