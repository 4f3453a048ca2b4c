program elements(output);
var bs: array [0..9] of byte;
var ws: array [1..9] of integer;
var rs: array [0..3] of real;
var x: integer;
var j: word;
begin
  bs[2] := 7;
  ws[3] := 5;
  rs[1] := 1;
  x[2] := 0;
  ws[j] := j
end.
