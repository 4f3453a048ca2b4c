# Stores to a global that the next store overwrites, with calls between:
# a callee that reads the global (directly, through a routine it calls, or
# through an array element that an index past the end may make it) keeps the
# store; one that does not touch it lets -O2 drop it.
# expect: w6 w7 w9 w11 w12 w8
program o2_stores_around_calls(output);
var a: array [0..1] of word;
var r: word;
var s: word;
var t: word;
function peek: word;
begin
  peek := r
end;
function peek_twice: word;
begin
  peek_twice := peek + peek - r
end;
function element(i: word): word;
begin
  element := a[i]
end;
procedure keep(v: word);
begin
  s := v
end;
begin
  a[0] := 11;
  r := 5;
  keep(1);
  r := 6;
  t := peek;
  outpw(4096, t);
  r := 7;
  t := peek;
  r := 8;
  outpw(4096, t);
  r := 9;
  t := peek_twice;
  r := 10;
  outpw(4096, t);
  r := 12;
  t := element(0);
  outpw(4096, t);
  t := element(2);
  r := 8;
  outpw(4096, t);
  outpw(4096, r)
end.
