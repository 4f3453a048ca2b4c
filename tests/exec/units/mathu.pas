implementation;
function square(n: word): word;
begin
  square := n * n
end;
.
