unit demo interface;
uses Alpha, beta_2;
implementation;
var x: byte;
.
