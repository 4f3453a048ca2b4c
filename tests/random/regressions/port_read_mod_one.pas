# x mod 1 is 0, but a port read inside x still happens: the next read takes the next value.
# known: -O folds x mod 1 to 0 and loses the port read in x
# input: 4099,44602
# expect: b0 b58
program modread(output);
var b: byte;
begin
  b := inp(4096) mod 1;
  outp(4096, b);
  outp(4096, inp(4096))
end.
