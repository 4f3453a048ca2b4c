# A unit whose functions end in calls of themselves, return before building
# their frames and hand back bytes; the program calls them and itself too.
# unit: tailu.pas
# expect: w55 w55 w144 b52 w89
interface;
unit tails
uses tailu;
function total(n, acc: word): word;
function fib(n: word): word;
function low(n: word): byte;
end;
program usestails(output);
var r: word;
var b: byte;
function twice(n: word): word;
begin
  if n = 0 then twice := fib(11)
  else twice := twice(n - 1)
end;
begin
  r := total(10, 0);
  outpw(4096, r);
  r := fib(10);
  outpw(4096, r);
  r := fib(12);
  outpw(4096, r);
  b := low(308);
  outp(4096, b);
  r := twice(3);
  outpw(4096, r)
end.
