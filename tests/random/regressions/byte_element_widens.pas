# An 8-bit array element read into a 16-bit variable is widened by its own type.
# expect: w0 w65535
program elemwiden(output);
var w: word;
var i: integer;
var ab: array [0..8] of byte;
var sa: array [0..8] of sint;
begin
  w := 256;
  ab[0] := w;
  i := ab[0];
  outpw(4096, i);
  sa[1] := 0 - 1;
  i := sa[1];
  outpw(4096, i)
end.
