program p(x);
var w: word;
begin
  w := w + (w + (w + (w + (w + (w + w)))))
end.
