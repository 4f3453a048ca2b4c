program reach(output);
procedure p;
var v: word;
var a: array [0..3] of byte;
  procedure q;
  begin
    outp(4096, 1);
    a[2] := 1
  end;
  procedure r;
  begin
    v := 1
  end;
begin
end;
begin
end.
