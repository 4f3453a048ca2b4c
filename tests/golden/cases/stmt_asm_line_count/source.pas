program raw(output);
begin
  _asm NOP
  _asm NOP
end.
