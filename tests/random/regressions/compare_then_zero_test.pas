# Two tests of one word in a row, the second against 0 by the flags of its
# load: the load stays when the first test's compare keeps the word in D.
# expect: b0 b7
program cmpzero(output);
var r: byte;
function fn5: byte;
  var lk1: word;
begin
  lk1 := 0;
  fn5 := 7;
  while (lk1 < 1) and (lk1 <= 0) do
    begin
      outp(4096, 0);
      lk1 := lk1 + 1
    end;
  lk1 := 0
end;
begin
  r := fn5;
  outp(4096, r)
end.
