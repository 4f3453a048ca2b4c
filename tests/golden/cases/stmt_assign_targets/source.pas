program targets(output);
const k = 5;
var b: byte;
var s: sint;
var w: word;
var i: integer;
var f: boolean;
var r: real;
begin
  b := 1; s := 2; w := 3; i := 4; f := 0; r := 6; k := 7;
  b := w
end.
