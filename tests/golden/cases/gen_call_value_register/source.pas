program p(x);
var v: integer;
var bb: byte;
var a: array [0..3] of integer;
function f(n: integer): boolean;
begin
  f := n
end;
function g(n: integer): integer;
begin
  g := n;
  v := g
end;
function k: integer;
begin
  k := 7
end;
begin
  if f(v) then v := a[g(v)];
  v := k;
  bb := k()
end.
