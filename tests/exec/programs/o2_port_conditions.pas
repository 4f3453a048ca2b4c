# Port reads in conditions: every read happens, once, in the order of the
# source, whatever an earlier operand of and / or already decided; in if,
# while and repeat tests, under not, in comparisons of two reads, and in a
# loop whose test reads the port and runs no round.
# input: 5,9,1,0,7,0,3,3,4,3,200,100,9,8,0,0,6,3,250,2,1
# expect: b1 b0 4097:b0 b0 b0 b1 b1 b0 b0 w1 b0 4097:b3 4097:b250 b1 b1
program portconds(output);
var k: byte;
var f: boolean;
var w: word;
function seen(n: byte): boolean;
begin
  outp(4097, n);
  seen := n > 2
end;
begin
  if (inp(4096) = 5) or (inp(4097) = 6) then outp(4096, 1) else outp(4096, 0);
  if (inp(4096) = 0) and (inp(4097) = 0) then outp(4096, 1) else outp(4096, 0);
  if (inp(4096) = 7) and seen(inp(4097)) then outp(4096, 1) else outp(4096, 0);
  k := 0;
  while (inp(4098) <> 3) and (k < 10) do k := k + 1;
  outp(4096, k);
  k := 0;
  repeat
    k := k + 1
  until (inp(4098) = 3) or (k > 5);
  outp(4096, k);
  if not (inp(4096) > 150) then outp(4096, 1) else outp(4096, 0);
  f := inp(4096) > inp(4097);
  if f then outp(4096, 1) else outp(4096, 0);
  if inp(4096) < inp(4097) then outp(4096, 1) else outp(4096, 0);
  w := 0;
  while inp(4099) <> 0 do w := w + 1;
  outpw(4096, w);
  if (inp(4096) = 6) xor (inp(4096) = 3) then outp(4096, 1) else outp(4096, 0);
  if seen(inp(4096)) or seen(inp(4096)) then outp(4096, 1) else outp(4096, 0);
  outp(4096, inp(4096) - inp(4096))
end.
