# true and false are the boolean constants $FF and $00, except where a
# declaration of the program gives the name a meaning of its own.
program truth(output);
var done: boolean;
var f: boolean;
procedure own;
var false: byte;
begin
  false := 1;
  outp(4096, false)
end;
begin
  done := false;
  f := done = true;
  while true and not done do
    done := true
end.
