program badresult(output);
function f: array [0..1] of byte;
begin
end;
begin
end.
