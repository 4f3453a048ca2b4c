# -O keeps a call where it stands beside the variable it changes: in -bump + g
# the call comes first, in (g + g) + (g + bump) the last g is read before it,
# and bump * 0 still calls bump.
# expect: w0 w25 w8
program calls(output);
var g: word;
function bump: word;
begin
  g := g + 1;
  bump := g
end;
begin
  g := 5;
  outpw(4096, -bump + g);
  outpw(4096, (g + g) + (g + bump));
  outpw(4096, bump * 0 + g)
end.
