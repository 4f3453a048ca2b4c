# Calls of the main program whose argument slots may go through X: an array
# walked with its element address in X around calls, a counter loop with a
# call, results used from D after the slots are dropped, and a call with a
# port read as its argument.
# input: 40
# expect: w3 w11 w22 w33 w71 w3 w5 w7 w9 w10 w40 w42
program o2_call_slots(output);
var a: array [0..4] of word;
var i: word;
var k: word;
var s: word;
function twice(v: word): word;
begin
  twice := v + v
end;
function add3(x, y, z: word): word;
begin
  add3 := x + y + z
end;
procedure put(v: word);
begin
  outpw(4096, v)
end;
begin
  a[0] := 3; a[1] := 11; a[2] := 22; a[3] := 33;
  i := 0;
  s := 0;
  while i < 4 do
  begin
    put(a[i]);
    s := s + a[i];
    i := i + 1
  end;
  s := add3(s, 0, 2);
  put(s);
  k := 1;
  while k < 8 do
  begin
    put(k + 2);
    k := k + 2
  end;
  s := twice(5);
  put(s);
  put(wrd(inp(4096)));
  k := twice(1);
  s := add3(k, 40, 0);
  put(s)
end.
