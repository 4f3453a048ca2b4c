program results(output);
var c: boolean;
function fb: boolean;
begin
  fb := c
end;
function fc: char;
begin
  fc := 65
end;
function fs: sint;
begin
  fs := 1
end;
function fw: word;
begin
  fw := 3
end;
function fi: integer;
var a: byte;
begin
  a := 2;
  fi := 4
end;
function fr: real;
begin
  fr := 1
end;
begin
  fw
end.
