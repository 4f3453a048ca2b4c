unit mylib interface;
procedure put(c: word);
function twice(v: word): word;
implementation;
var count: word;
procedure bump(n: word);
var k: word;
begin
  k := n + 1;
  count := twice(n);
  put(n)
end;
.
