program params(output);
procedure p(m, n: integer);
begin
end;
procedure q(m: integer; n: integer);
begin
end;
procedure r(a: byte; b, c: word; d: boolean);
begin
  a := 1;
  b := 2;
  d := 0
end;
procedure s(t: array [0..3] of word; u: array [1..2] of char);
begin
  t[1] := 9;
  u[0] := 8
end;
procedure v(v: byte);
begin
  v := 3
end;
begin
end.
