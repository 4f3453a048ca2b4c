# Sieve of Eratosthenes: every prime below 200 as a byte, then their count.
# expect: b2 b3 b5 b7 b11 b13 b17 b19 b23 b29 b31 b37 b41 b43 b47 b53 b59 b61 b67 b71 b73 b79 b83 b89 b97 b101 b103 b107 b109 b113 b127 b131 b137 b139 b149 b151 b157 b163 b167 b173 b179 b181 b191 b193 b197 b199 w46
program sieve(output);
const limit = 200;
var flags: array [0..200] of byte;
var i: word;
var j: word;
var count: word;
begin
  i := 0;
  while i < limit do
  begin
    flags[i] := 1;
    i := i + 1
  end;
  count := 0;
  i := 2;
  while i < limit do
  begin
    if flags[i] = 1 then
    begin
      outp(4096, i);
      count := count + 1;
      j := i + i;
      while j < limit do
      begin
        flags[j] := 0;
        j := j + i
      end
    end;
    i := i + 1
  end;
  outpw(4096, count)
end.
