program p(x);
var a, b, c: word;
var flag: boolean;
var bt: byte;
var ch: char;
var s: sint;
var i: integer;
var r: real;
var Count, my_var2: word;
begin end.
