# Recursive functions: Fibonacci numbers by double recursion, Euclid's gcd,
# the factorial and Ackermann's function.
# expect: w0 w3 w21 w144 w987 w1 w21 w40320 w9
program recursive(output);
var i: word;
var r: word;
function fib(n: word): word;
var a: word;
var b: word;
begin
  if n < 2 then fib := n
  else
  begin
    a := fib(n - 1);
    b := fib(n - 2);
    fib := a + b
  end
end;
function gcd(a, b: word): word;
begin
  if b = 0 then gcd := a
  else gcd := gcd(b, a mod b)
end;
function fact(n: word): word;
var t: word;
begin
  if n = 0 then fact := 1
  else
  begin
    t := fact(n - 1);
    fact := n * t
  end
end;
function ack(m, n: word): word;
var t: word;
begin
  if m = 0 then ack := n + 1
  else if n = 0 then ack := ack(m - 1, 1)
  else
  begin
    t := ack(m, n - 1);
    ack := ack(m - 1, t)
  end
end;
begin
  i := 0;
  while i <= 16 do
  begin
    r := fib(i);
    outpw(4096, r);
    i := i + 4
  end;
  r := gcd(46368, 28657);
  outpw(4096, r);
  r := gcd(1071, 462);
  outpw(4096, r);
  r := fact(8);
  outpw(4096, r);
  r := ack(2, 3);
  outpw(4096, r)
end.
