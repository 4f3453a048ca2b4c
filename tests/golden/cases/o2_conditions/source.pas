program conditions(output);
var i: word;
var s: integer;
var f: boolean;
var b: byte;
begin
  i := 0;
  s := -5;
  while (i < 10) and (s <> 0) do
  begin
    if (i and 4) <> 0 then s := s + 1 else s := s - 1;
    i := i + 1
  end;
  f := s < 3;
  b := inp(4097);
  if f or (b = 7) then outp(4096, b);
  repeat
    b := b - 1
  until not (b > 2)
end.
