interface;
unit io
procedure send(a, b: word);
end;
program user(output);
begin
  send(1, 2)
end.
