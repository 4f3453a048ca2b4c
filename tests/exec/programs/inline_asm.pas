# expect: w5 b66
program inline(output);
var w: word;
begin
  w := 1;
  _asm LDD #5
  ; _asm STD W
  ; outpw(4096, w);
  _asm LDAA #66
  ; _asm STAA $1000
end.
