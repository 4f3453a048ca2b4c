# Firmware with a constant, which takes ROM bytes where it is declared: the
# entry jump leads over it as without -O2.
program boot(output);
const limit = 7;
var n: word;
begin
  n := limit;
  outpw(4096, n)
end.
