# After an _asm line the compiler can't tell what the body changes: every
# cell up to R2EH is saved. Without locals there is no frame allocation.
program irq(output);
procedure swi;
interrupt 65526;
begin
  _asm  LDAA #1
end;
begin
end.
