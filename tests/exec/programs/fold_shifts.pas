# Shifts of constants: shr of a signed value is arithmetic, of an unsigned
# one logical; the count is the low byte of the right operand, 0 leaves the
# value unchanged and 16 or more shifts everything out.
# expect: w-4 w-1 w-1 w20000 w1 w0 w0 w1 w5 w-32768 w0
program foldshifts(output);
begin
  outpw(4096, -8 shr 1);
  outpw(4096, -8 shr 3);
  outpw(4096, -8 shr 16);
  outpw(4096, 40000 shr 1);
  outpw(4096, 32768 shr 15);
  outpw(4096, 65535 shr 16);
  outpw(4096, 1 shl 16);
  outpw(4096, 1 shl 256);
  outpw(4096, 5 shl 0);
  outpw(4096, 1 shl 15);
  outpw(4096, 1 shl 40)
end.
