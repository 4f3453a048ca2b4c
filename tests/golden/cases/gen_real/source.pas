program p(x);
var b: byte;
var w: word;
var r, q: real;
var f: boolean;
begin
  r := r + b;
  q := w / 4;
  r := r * q - r;
  f := r < q
end.
