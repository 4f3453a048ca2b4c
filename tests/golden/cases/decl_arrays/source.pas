program p(x);
var t: array [1..10] of integer;
var u: array [0..9] of integer;
var v: array [5..5] of integer;
var s: array [1..0] of byte;
var r1, r2: array [0..3] of real;
var f: array [0..7] of boolean;
var c: array [0..255] of char;
var q: array [0..2] of sint;
var w: array [9..3] of word;
begin end.
