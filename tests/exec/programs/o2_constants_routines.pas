# Constants read inside routines, which -O2 compiles before it has seen the
# statements after them: `port` and `mask` are never assigned (read as
# numbers), `step` is assigned by the main program after the first call, with
# a comment line between the name and `:=` (its reads must go to memory).
# input: 128,5
# expect: w10 w20 w1 w5
program o2_constants_routines(output);
const step = 10;
const port = 4096;
const status = 4096;
const mask = 128;
var v: word;
function get: word;
begin
  get := step
end;
procedure put(w: word);
begin
  outpw(port, w)
end;
function ready: word;
begin
  if (inp(status) and mask) <> 0 then ready := 1 else ready := 0
end;
begin
  v := get;
  put(v);
  step
# the assignment goes on after this comment line
  := 20;
  v := get;
  put(v);
  v := ready;
  put(v);
  v := wrd(inp(status));
  put(v)
end.
