# Routines that end with a call of themselves, results handed back from
# several places, and the shapes where jumping back instead of calling
# would be wrong: a parameter read after the call, arguments that read the
# parameters they replace, a local array passed on, a port read and an
# _asm line in the body, values wrapping at 16 bits.
# input: 5,6,7
# expect: w6 w21 w120 w1 w11 w3 w7 b200 b0 b255 w65534 w11 w4 w3 w21 w3 w4 b5 b6 b7 w40
program tailcalls(output);
var r: word;
var b: byte;
var f: boolean;
var g: array [0..1] of word;
var calls: word;
function gcd(a, b: word): word;
begin
  if b = 0 then gcd := a
  else gcd := gcd(b, a mod b)
end;
function sum(n, acc: word): word;
begin
  if n = 0 then sum := acc
  else sum := sum(n - 1, acc + n)
end;
function fact(n: word): word;
begin
  if n = 0 then fact := 1
  else fact := n * fact(n - 1)
end;
# the first result is kept on the path that does not assign again
function keep(n: word): word;
begin
  keep := n;
  if n > 1 then keep := keep(n - 2)
end;
function viaarray(n: word; a: array [0..1] of word): word;
var t: array [0..1] of word;
begin
  t[0] := n + 10;
  if n > 0 then viaarray := viaarray(n - 1, t) else viaarray := a[0]
end;
function swap(n, x, y: word): word;
begin
  if n = 0 then swap := x * 10 + y
  else swap := swap(n - 1, y, x)
end;
function bytes(n: byte; v: byte): byte;
begin
  if n = 0 then bytes := v
  else bytes := bytes(n - 1, v + 100)
end;
function odd(n: word): boolean;
begin
  if n = 0 then odd := false
  else if n = 1 then odd := true
  else odd := odd(n - 2)
end;
function wraps(n, v: word): word;
begin
  if n = 0 then wraps := v
  else wraps := wraps(n - 1, v + 65535)
end;
procedure count(n: word);
begin
  calls := calls + 1;
  if n > 0 then count(n - 1)
end;
function reads(n: word): byte;
var v: byte;
begin
  v := inp(4096);
  outp(4096, v);
  if n > 0 then reads := reads(n - 1) else reads := v
end;
function withasm(n, acc: word): word;
begin
  _asm NOP
  ; if n = 0 then withasm := acc
  else withasm := withasm(n - 1, acc + 2 * n)
end;
function other(n: word): word;
begin
  other := sum(n, 1)
end;
begin
  r := gcd(48, 18);
  outpw(4096, r);
  r := sum(6, 0);
  outpw(4096, r);
  r := fact(5);
  outpw(4096, r);
  r := keep(5);
  outpw(4096, r);
  g[0] := 7;
  r := viaarray(2, g);
  outpw(4096, r);
  r := swap(3, 1, 2) div 7;
  outpw(4096, r);
  g[1] := viaarray(0, g);
  outpw(4096, g[1]);
  b := bytes(2, 0);
  outp(4096, b);
  f := odd(6);
  outp(4096, f);
  f := odd(7);
  outp(4096, f);
  r := wraps(2, 0);
  outpw(4096, r);
  calls := 0;
  count(10);
  outpw(4096, calls);
  r := other(2);
  outpw(4096, r);
  r := sum(2, 0);
  outpw(4096, r);
  r := swap(1, 1, 2);
  outpw(4096, r);
  r := gcd(1071, 462) div 7;
  outpw(4096, r);
  r := gcd(4, 0);
  outpw(4096, r);
  b := reads(2);
  r := withasm(5, 10);
  outpw(4096, r)
end.
