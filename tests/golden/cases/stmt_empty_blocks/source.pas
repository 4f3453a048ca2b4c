program eb(output);
begin
  begin end;
  begin begin end end
end.
