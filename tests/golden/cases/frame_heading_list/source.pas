program demo(input, output, extra);
begin
end.
