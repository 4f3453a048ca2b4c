implementation of mylib;
var b: byte;
.
