unit demo interface;
uses demo;
implementation;
.
