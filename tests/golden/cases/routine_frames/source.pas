program frames(output);
procedure bare;
begin
end;
procedure one;
var a: byte;
begin
  a := 1
end;
procedure mixed;
var a: byte;
var b: integer;
var r: real;
var buf: array [0..3] of char;
begin
  buf[2] := 7;
  r := 1
end;
begin
  bare; one; mixed
end.
