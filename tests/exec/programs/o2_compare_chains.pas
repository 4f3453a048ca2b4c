# Chains of tests of one word: the compared word stays in D for the next
# test, also where the next test is reached from another path with another
# value in D, after a call that changes the word, in a loop whose test
# branches back to a body that reads the word, and in a function.
# input: 3,1,2,7,0
# expect: w10 w20 w30 w65535 w40 w2 w22 w3 w1 w0 w7 w3 w1 w2 w1 w0 w65535
program chains(output);
var state: word;
var n: word;
var k: word;
procedure bump;
begin
  state := state + 1
end;
function classify(s: word): word;
begin
  if s = 0 then classify := 40
  else if s = 1 then classify := 10
  else if s = 2 then classify := 20
  else if s = 3 then classify := 30
  else classify := 65535
end;
begin
  k := 0;
  while k < 4 do
  begin
    state := k + 1;
    n := classify(state);
    outpw(4096, n);
    k := k + 1
  end;
  outpw(4096, classify(0));
  state := 1;
  if state = 1 then bump;
  if state = 2 then n := 22 else n := 0;
  outpw(4096, state);
  outpw(4096, n);
  state := inpw(4096);
  if state = 3 then n := state else n := 9;
  if state = 3 then outpw(4096, n);
  state := inpw(4096);
  if state = 1 then
  begin
    state := state - 1;
    outpw(4096, 1)
  end;
  if state = 0 then outpw(4096, 0);
  state := inpw(4096);
  state := inpw(4096);
  while state > 0 do
  begin
    outpw(4096, state);
    state := state shr 1
  end;
  state := inpw(4096);
  if state = 0 then state := 3 else state := 5;
  while state <> 0 do
  begin
    outpw(4096, state - 1);
    state := state - 1
  end;
  outpw(4096, 65535)
end.
