# CR LF line ends, a tab, and /L with -O.
program crlf(output);
var x: word;
begin
	x := 2 + 3;	   
  outpw(4096, x)
end.
