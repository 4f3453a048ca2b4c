# ROM firmware: globals in the RAM area from $0000, the stack at $EF, the
# loop after the main program and the reset vector holding the origin.
program rom(output);
const limit = 3;
var count: word;
var flags: array [0..1] of boolean;
begin
  count := limit;
  flags[1] := count > 2
end.
