program raw(output);
var x: word;
begin
  _asm	LDAA #5
  ;_asm  LDAA #6
  ;_asm
  ;_asm NOP
# a comment line straight after a raw line
  ;x := 1;
  _asm * last ; line
end.
