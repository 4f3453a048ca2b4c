# Function calls as operands: every operand position, nested calls, values
# computed before a call surviving it, and calls and port reads in source
# order where a call changes what its neighbours read.
# input: 5,7,300,9,20,33
# expect: w7 w7 w21 w24 w20 w7 w9 b7 b1 b2 w1344 b144 w65534 w121 b12
# expect: 4097:b16 4097:b17 w65533 4097:b17 w17 w255 b36 w33 w4 w18 w12 b2 w41
program calls(output);
var g: word;
var b: byte;
var i: integer;
var a: array [0..9] of word;
function twice(x: word): word;
begin
  twice := x + x
end;
function bump: word;
begin
  g := g + 1;
  bump := g
end;
function small(x: byte): byte;
begin
  small := x + 1
end;
function odd(x: word): boolean;
begin
  odd := (x and 1) = 1
end;
function neg(x: integer): integer;
begin
  neg := -x
end;
function noted(x: word): word;
begin
  outp(4097, x);
  noted := x
end;
function next(k: byte): byte;
begin
  next := inp(4100) + k
end;
function sum3(x, y, z: word): word;
begin
  sum3 := x + y * 2 + z * 3
end;
begin
  g := 10;
  outpw(4096, twice(3) + 1);
  outpw(4096, 1 + twice(3));
  outpw(4096, g + bump);
  outpw(4096, bump + g);
  outpw(4096, twice(twice(2) + 1) * 2);
  a[twice(2)] := 7;
  outpw(4096, a[4]);
  outpw(4096, a[twice(2)] + twice(1));
  b := small(small(b - b + 1) + 1) + small(b - b + 2);
  outp(4096, b);
  if odd(3) then outp(4096, 1);
  if odd(4) or odd(5) then outp(4096, 2);
  outpw(4096, g * 100 + bump * 10 + bump);
  outp(4096, chr(twice(200)));
  outpw(4096, twice(g) - twice(bump));
  outpw(4096, 100 + (2 + (3 + twice(neg(-4) shl 2) div 8)) - neg(1) * 2 + (twice(b) xor 4));
  outp(4096, (twice(b) shr 1) - ord(not odd(g) and true) + 5);
  outpw(4096, neg(-(twice(g) mod 7)) - -noted(16) + noted(17) - 22 - 16);
  outpw(4096, noted(17));
  outpw(4096, next(1) - inp(4101));
  outp(4096, next(1) - inp(4101));
  outpw(4096, next(next(0) and 0));
  outpw(4096, sum3(1, twice(0), small(b - b)) + 0 * twice(1));
  i := 3;
  while neg(i) < -1 do
  begin
    outpw(4096, sum3(i, i, i));
    i := i - 1
  end;
  outp(4096, ord(odd(g)) * 2 + ord(odd(bump)));
  outpw(twice(2048), twice(20) + 1)
end.
