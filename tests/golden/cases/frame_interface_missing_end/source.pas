interface;
unit demo;
implementation;
.
