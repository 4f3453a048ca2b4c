interface;
unit demo uses io;
end;
implementation;
const c = 1;
.
