# CRC-16/CCITT (polynomial $1021, initial value $FFFF, bit by bit) and the
# Fletcher-16 checksum of 32 pseudo-random bytes (the high bytes of
# x := x * 25173 + 13849 from 1).
# expect: w43360 w31672
program checksum(output);
var data: array [0..32] of word;
var seed: word;
var i: word;
var k: word;
var crc: word;
var sum1: word;
var sum2: word;
begin
  seed := 1;
  i := 0;
  while i < 32 do
  begin
    seed := seed * 25173 + 13849;
    data[i] := seed shr 8;
    i := i + 1
  end;
  crc := 65535;
  sum1 := 0;
  sum2 := 0;
  i := 0;
  while i < 32 do
  begin
    crc := crc xor (data[i] shl 8);
    k := 0;
    while k < 8 do
    begin
      if (crc and 32768) <> 0 then crc := (crc shl 1) xor 4129
      else crc := crc shl 1;
      k := k + 1
    end;
    sum1 := (sum1 + data[i]) mod 255;
    sum2 := (sum2 + sum1) mod 255;
    i := i + 1
  end;
  outpw(4096, crc);
  outpw(4096, sum2 * 256 + sum1)
end.
