# expect: w55 w10 w1 w2 w3 w16
program flow(output);
var i: word;
var s: word;
begin
  i := 1;
  s := 0;
  while i <= 10 do
  begin
    s := s + i;
    i := i + 1
  end;
  outpw(4096, s);
  i := 0;
  repeat
    i := i + 1
  until i = 10;
  outpw(4096, i);
  i := 1;
  while i < 4 do
  begin
    if i = 1 then outpw(4096, 1)
    else if i = 2 then outpw(4096, 2)
    else outpw(4096, 3);
    i := i + 1
  end;
  s := 1;
  repeat s := s * 2 until s > 10;
  outpw(4096, s)
end.
