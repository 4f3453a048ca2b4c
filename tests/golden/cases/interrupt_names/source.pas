# interrupt, enable and disable stay ordinary names wherever they are
# declared: as a global (also read in an interrupt routine), a procedure, a
# local that hides the built-in.
program names(output);
var interrupt: byte;
procedure tick;
interrupt $FFF0;
begin
  interrupt := interrupt + 1;
  disable
end;
procedure enable;
begin
  interrupt := 1
end;
procedure p;
var disable: byte;
begin
  disable := 2;
  enable
end;
begin
  enable;
  interrupt := 3;
  disable
end.
