# -L: every statement's line once, before its code; compound statements and
# declarations quote nothing; a statement over two lines quotes its first.
program lines(output);
var i: byte;
var total: word;
procedure add(n: byte);
begin
	total := total + n
end;
begin
  i := 0; total := 0;
  while i < 3 do
  begin
    add(i);
    i := i + 1
  end;
  if total = 3 then
    outpw(4096,
          total)
  else
    outp(4096, 0);
  _asm NOP
end.
