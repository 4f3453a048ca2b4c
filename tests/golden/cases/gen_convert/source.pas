program p(x);
var b: byte;
var s: sint;
var w: word;
var i: integer;
var f: boolean;
var r: real;
begin
  w := b + w;
  i := ord(s);
  w := wrd(f);
  b := chr(w);
  b := inp(4096);
  w := inpw(w);
  i := ord(r)
end.
