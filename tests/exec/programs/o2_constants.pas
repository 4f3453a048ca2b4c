# Constants that no statement assigns, read as words, as bytes and as bounds:
# -O2 reads them as numbers; `five` is assigned after it is read, so its
# reads go to memory and see the assignment.
# expect: w301 b44 w1 w7 w140 w10 w11
program o2_constants(output);
const limit = 300;
const step = 7;
const big = 65535;
const five = 5;
var i: word;
var b: byte;
var a: array [0..20] of word;
begin
  i := 0;
  while i < limit do i := i + step;
  outpw(4096, i);
  b := chr(limit);
  outp(4096, b);
  outpw(4096, big + 2);
  a[step] := step;
  outpw(4096, a[7]);
  outpw(4096, step * 20);
  outpw(4096, five + five);
  five := 6;
  outpw(4096, five + five - 1)
end.
