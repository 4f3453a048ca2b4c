# expect: w1 w1 w2 w6 w24 w120 w720
program recur(output);
var i: word;
var f: word;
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
begin
  i := 0;
  while i <= 6 do
  begin
    f := fact(i);
    outpw(4096, f);
    i := i + 1
  end
end.
