# _asm lines between statements that -O2 would otherwise join: a global held
# in a register and changed by the line, D and Y clobbered between two uses
# of the same value or element address, a loop whose test reads a global
# that only the line changes, and a constant that the line writes and a
# routine reads.
# expect: b6 w30 w30 b2 b12 w9 w4 w14 w14
program asm_between(output);
const step = 2;
var g: byte;
var a: word;
var b: word;
var x: word;
var k: word;
var i: word;
var e: array [0..3] of byte;
function twice: word;
begin
  twice := step * 2
end;
procedure bump;
begin
  _asm INC G
  ; a := a + g
end;
begin
  g := 5;
  _asm INC G
  ; outp(4096, g);
  a := 10;
  b := 20;
  x := a + b;
  _asm LDD #0
  ; outpw(4096, x);
  outpw(4096, a + b);
  i := 1;
  e[i] := 1;
  _asm LDY #0
  ; e[i] := e[i] + 1;
  outp(4096, e[1]);
  g := 5;
  k := 0;
  while g < 12 do
  begin
    _asm INC G
    ; k := k + 1
  end;
  outp(4096, g);
  g := 0;
  a := 0;
  bump;
  bump;
  bump;
  outpw(4096, a + 3);
  outpw(4096, twice);
  _asm LDD #7
  ; _asm STD STEP
  ; outpw(4096, twice);
  outpw(4096, step * 2)
end.
