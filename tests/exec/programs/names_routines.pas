# Routines and frame names spelled like the compiler's own labels: a
# function main (entry ZMAIN_, result slot MAIN_), a procedure bx with a
# parameter ch and a local al.
# expect: w12 b7 w6
program routinenames(output);
function main(n: word): word;
begin
  main := n + 1
end;
procedure bx(ch: byte);
var al: byte;
begin
  al := ch;
  outp(4096, al)
end;
begin
  outpw(4096, main(11));
  bx(7);
  outpw(4096, main(5))
end.
