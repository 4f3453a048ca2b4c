program p(output);
begin
end.
