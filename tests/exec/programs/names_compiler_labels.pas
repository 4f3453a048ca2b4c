# Globals spelled like the compiler's own labels (pseudo-registers, MAIN,
# ZMAIN, LLn, NLLn) assemble and keep their own storage.
# expect: b9 b65 w1000 w2 w3 w9 w8
program names(output);
var ch: char;
var al: byte;
var bx: word;
var ll1: word;
var nll2: word;
var zmain: word;
var main: word;
begin
  al := 7;
  while al < 9 do
  begin
    al := al + 1
  end;
  ch := 65;
  bx := 1000;
  ll1 := 2;
  nll2 := 3;
  zmain := 9;
  main := 8;
  outp(4096, al);
  outp(4096, ch);
  outpw(4096, bx);
  outpw(4096, ll1);
  outpw(4096, nll2);
  outpw(4096, zmain);
  outpw(4096, main)
end.
