# Loop bodies and if arms longer than a short branch reaches (128 bytes),
# so that the tests and the jumps back must take the long forms: a while
# and a repeat in the main program and in a routine, an if whose then-part
# and else-part are long, and a short loop inside a long one.
# expect: w23724 w54966 w60963 w14657
program long(output);
var a: array [0..7] of word;
var s: word;
var t: word;
var k: word;
var j: byte;
function mix(n: word): word;
  var m: word;
  var r: word;
begin
  r := 0;
  m := 0;
  repeat
    r := r + a[m] * 3 xor (m shl 2);
    r := r - (a[(m + 1) and 7] shr 1) + n;
    r := r xor (r shr 3) + a[(m + 2) and 7] * 5;
    r := r + (a[(m + 3) and 7] and 255) * 7 - m;
    r := (r shl 1) xor (a[(m + 4) and 7] + 1000) - n * 3;
    r := r + a[(m + 5) and 7] div 3 + a[(m + 6) and 7] mod 7;
    m := m + 1
  until m >= 8;
  mix := r
end;
begin
  k := 0;
  while k < 8 do
  begin
    a[k] := k * 4099 + 17;
    k := k + 1
  end;
  s := 1;
  t := 7;
  k := 0;
  while k < 8 do
  begin
    s := s + a[k] * 3 xor (k shl 2);
    s := s - (a[(k + 1) and 7] shr 1) + t;
    s := s xor (s shr 3) + a[(k + 2) and 7] * 5;
    s := s + (a[(k + 3) and 7] and 255) * 7 - k;
    s := (s shl 1) xor (a[(k + 4) and 7] + 1000);
    s := s + a[(k + 5) and 7] div 3 + a[(k + 6) and 7] mod 7;
    j := 0;
    while j < 3 do j := j + 1;
    s := s + j;
    k := k + 1
  end;
  outpw(4096, s);
  k := 0;
  t := 0;
  repeat
    if (a[k] and 1) = 0 then
    begin
      t := t + a[k] * 3 xor (k shl 2);
      t := t - (a[(k + 1) and 7] shr 1) + s;
      t := t xor (t shr 3) + a[(k + 2) and 7] * 5;
      t := t + (a[(k + 3) and 7] and 255) * 7 - k;
      t := (t shl 1) xor (a[(k + 4) and 7] + 1000)
    end
    else
    begin
      t := t - a[k] * 5 xor (k shl 3);
      t := t + (a[(k + 1) and 7] shr 2) - s;
      t := t xor (t shr 4) + a[(k + 2) and 7] * 9;
      t := t - (a[(k + 3) and 7] and 127) * 11 + k;
      t := (t shr 1) xor (a[(k + 4) and 7] + 3000)
    end;
    k := k + 1
  until k = 8;
  outpw(4096, t);
  outpw(4096, mix(s));
  outpw(4096, mix(t))
end.
