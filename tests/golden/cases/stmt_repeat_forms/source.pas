program rep(output);
var c: boolean;
var x: word;
begin
  repeat begin x := 1 end until c;
  repeat x := 2; begin x := 3 end until c;
  repeat x := 4; x := 5; x := 6 until c
end.
