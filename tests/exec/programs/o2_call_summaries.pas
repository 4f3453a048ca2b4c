# Calls whose callee is not compiled yet when the caller is: a nested routine
# that calls the routine around it, which reads and writes a global and its
# own parameters. A store before such a call is read by the call, and what a
# register held before it is stale after it. The main program stores into a
# global, calls, and stores again; the call reads the first value.
# expect: w24 w25 w151 w3 b18
program summaries(output);
var g: word;
var seen: word;
var h: byte;
function outer(n: word): word;
  var t: word;
  procedure inner(m: word);
  begin
    seen := seen + g;
    if m > 0 then
      h := outer(m - 1)
  end;
begin
  t := n * 3;
  g := t;
  inner(n);
  g := g + 1;
  inner(0);
  g := t + 5;
  outer := g + h
end;
procedure record(n: word);
begin
  seen := seen * 2 + n + g
end;
begin
  g := 0;
  seen := 0;
  h := 0;
  outpw(4096, outer(2));
  outpw(4096, seen);
  g := 100;
  record(1);
  g := 7;
  outpw(4096, seen);
  seen := 1;
  g := 3;
  h := outer(0);
  seen := seen + 1;
  outpw(4096, seen);
  outp(4096, h)
end.
