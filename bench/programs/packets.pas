# A state machine on a port: reads a byte count, then that many bytes from
# port $1000, and decodes packets: sync byte 170, length, data bytes, and a
# check byte that must equal the low byte of the data sum. A good packet
# writes its data sum as a word to $1000, a bad one its length to $1001;
# at the end the numbers of good and bad packets follow.
# input: 25,7,170,3,10,20,30,60,9,170,2,5,6,12,170,1,200,200,170,0,0,170,2,250,10,4
# expect: w60 4097:b2 w200 w0 w260 w4 w1
program packets(output);
var state: byte;
var b: word;
var count: word;
var remaining: word;
var len: word;
var sum: word;
var good: word;
var bad: word;
begin
  count := wrd(inp(4096));
  state := 0;
  good := 0;
  bad := 0;
  while count > 0 do
  begin
    b := wrd(inp(4096));
    count := count - 1;
    if state = 0 then
    begin
      if b = 170 then state := 1
    end
    else if state = 1 then
    begin
      len := b;
      remaining := b;
      sum := 0;
      if b = 0 then state := 3 else state := 2
    end
    else if state = 2 then
    begin
      sum := sum + b;
      remaining := remaining - 1;
      if remaining = 0 then state := 3
    end
    else
    begin
      if (sum and 255) = b then
      begin
        outpw(4096, sum);
        good := good + 1
      end
      else
      begin
        outp(4097, len);
        bad := bad + 1
      end;
      state := 0
    end
  end;
  outpw(4096, good);
  outpw(4096, bad)
end.
