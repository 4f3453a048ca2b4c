program frames(output);
var g: word;
var r: real;
procedure tick;
begin
  g := g + 1
end;
function add(a: word; b: byte): word;
var t: word;
begin
  t := a + b;
  add := t
end;
procedure raw(p: word);
begin
  _asm LDD #7
  ; _asm STD G
  ; outpw(4096, p)
end;
function half(x: real): real;
begin
  half := x / 2
end;
begin
  g := 0;
  tick;
  g := add(g, 3);
  raw(g);
  r := half(9)
end.
