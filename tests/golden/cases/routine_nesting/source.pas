program nesting(output);
procedure p;
var v: byte;
  function g: byte;
  begin
    g := 1
  end;
  procedure h(k: word);
    procedure deep;
    begin
      g
    end;
  begin
    deep
  end;
begin
  g;
  h(2)
end;
begin
  p
end.
