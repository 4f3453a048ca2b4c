# expect: w3 w42 w10
program funcs(output);
var r: word;
function add(a, b: word): word;
begin
  add := a + b
end;
function answer: word;
begin
  answer := 42
end;
begin
  r := add(1, 2);
  outpw(4096, r);
  r := answer;
  outpw(4096, r);
  outpw(4096, add(4, 6))
end.
