program p(output);
begin
  enable := 1
end.
