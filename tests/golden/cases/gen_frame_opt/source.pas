program p(x);
var g: word;
var b: byte;
function f(c: byte; n: word): word;
var t: word;
var d: byte;
begin
  t := n + g;
  d := c + c;
  f := n + t;
  f := n - n
end;
begin
  g := f(b, g)
end.
