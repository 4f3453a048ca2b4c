implementation;
function total(n, acc: word): word;
begin
  if n = 0 then total := acc
  else total := total(n - 1, acc + n)
end;
function fib(n: word): word;
var a: word;
begin
  if n < 2 then fib := n
  else
  begin
    a := fib(n - 1);
    fib := a + fib(n - 2)
  end
end;
function low(n: word): byte;
var unused: word;
begin
  unused := n;
  low := n
end;
.
