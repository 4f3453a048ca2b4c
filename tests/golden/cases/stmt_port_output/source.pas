program ports(output);
var b: byte;
var w: word;
begin
  outp(4096, b);
  outpw(4098, w);
  outp(w, 65)
end.
