# Reads and writes at numeric addresses that are the addresses of the program's own
# globals (k is the first variable, at $2003, its low byte at $2004; s at
# $2005): a store before such a read is no dead store, in the main program
# and in a routine called between two stores; a loop that counts with k or
# walks an array with it, and a loop that keeps s in D, must have them in
# memory when the loop reads them there; a loop that walks an array with k
# follows a write of k's low byte at its address.
# expect: b1 w2 b7 w9 w3 w9 b3 w28 w7 w36 b3 b3 b0 b3
program numeric_addresses(output);
var k: word;
var s: word;
var a: array [0..7] of byte;
var t: word;
procedure peek;
begin
  outp(4096, inp($2004))
end;
begin
  k := 1;
  peek;
  k := 2;
  outpw(4096, k);
  k := 7;
  outp(4096, inp($2004));
  k := 9;
  outpw(4096, k);
  s := 0;
  k := 0;
  while k < 3 do
  begin
    s := s + inp($2004);
    k := k + 1
  end;
  outpw(4096, s);
  k := 0;
  while k < 4 do
  begin
    a[k] := k * 2;
    s := s + inp($2004);
    k := k + 1
  end;
  outpw(4096, s);
  outp(4096, a[1] + a[0] + 1);
  s := 0;
  k := 0;
  while k < 8 do
  begin
    a[k] := 5;
    s := s + inp($2004);
    k := k + 1
  end;
  outpw(4096, s);
  t := 0;
  s := 1;
  k := 0;
  while k < 3 do
  begin
    s := s + 2;
    t := inpw($2005);
    k := k + 1
  end;
  outpw(4096, t);
  t := 0;
  k := 0;
  repeat
    t := t + inpw($2003) * 6;
    k := k + 1
  until k >= 4;
  outpw(4096, t);
  k := 0;
  while k < 8 do
  begin
    a[k] := 0;
    k := k + 1
  end;
  k := 0;
  while k < 8 do
  begin
    a[k] := 3;
    if k = 1 then outp($2004, 4);
    k := k + 1
  end;
  outp(4096, a[0]);
  outp(4096, a[1]);
  outp(4096, a[2]);
  outp(4096, a[5])
end.
