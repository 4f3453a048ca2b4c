interface;
unit io
function g(v: word): word;
function f(v: integer): integer;
end;
program user(output);
var x: word;
var b: byte;
begin
  x := g(b);
  x := f(1);
  x := g(x) + 1
end.
