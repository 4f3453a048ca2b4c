unit demo interface;
uses a, a;
implementation;
.
