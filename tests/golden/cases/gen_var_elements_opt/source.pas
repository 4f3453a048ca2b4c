program p(x);
var a: array [0..9] of integer;
var c: array [0..9] of char;
var d: char;
var i: integer;
begin
  i := a[3];
  i := a[2 + 3];
  i := a[i];
  d := c[i];
  d := c[d]
end.
