# expect: w6 w21
program nested(output);
procedure outer(x: word);
var r: word;
  function triple(y: word): word;
  begin
    triple := y * 3
  end;
begin
  r := triple(x);
  outpw(4096, r)
end;
function twice(z: word): word;
var t: word;
  function inc(q: word): word;
  begin
    inc := q + 1
  end;
begin
  t := inc(z);
  twice := t + t - 1
end;
begin
  outer(2);
  outpw(4096, twice(10))
end.
