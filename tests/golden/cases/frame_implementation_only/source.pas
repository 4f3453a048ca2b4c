implementation;
const k = 7;
var x: word;
.
