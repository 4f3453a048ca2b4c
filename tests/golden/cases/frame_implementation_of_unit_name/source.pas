unit demo interface;
implementation of demo;
.
