# expect: w12 w7 w3 w99
program procs(output);
var g: word;
procedure put(v: word);
begin
  outpw(4096, v)
end;
procedure sum3(a, b: word; c: word);
begin
  put(a + b + c)
end;
procedure setg;
begin
  g := 99
end;
begin
  sum3(3, 4, 5);
  put(7);
  put(1 + 2);
  setg;
  put(g)
end.
