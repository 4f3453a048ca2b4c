# unit: mathu.pas
# expect: w9 w16
interface;
unit shapes
uses mathu;
function square(n: word): word;
end;
program useunit(output);
var r: word;
begin
  r := square(3);
  outpw(4096, r);
  r := square(4);
  outpw(4096, r)
end.
