# A while loop whose body starts with a test the first round decides: the loop back must not
# land behind the test (found by the random test, seed 11702875).
# input: 62,16,8,2,1000,9,254,10041,254,231,7,260,5,256,1,9,65535,9,0,65534,7918,5,8,32767,0,8,83,233,3,255,3,4095,11,6,1,5,129,261,1000,4,257,163,32769,100,7,53022,188,127,192,7,2054,210,1,4095,100,8,100,4,9,256,32767,7,200,8,51856,0,15495,1000,291,128,42055,5,171,5,2,200,7,75,64851,2,187,32767,1,54132,171,16,2,24,3,3,55485,3,65535,33938,5,0,246,7,32767,128,6,161,4,32769,254,122,33641,1,19,5,9,7,2,40283,186,1,4861,6,5,129
program random(output);
const c1 = 5148;
var gs1: sint;
var gf1: boolean;
var gr1: real;
var af1: array [0..8] of boolean;
var aw1: array [0..8] of word;
var k1: integer;
var k2: byte;
var k3: integer;
function fn1(qr1: real): boolean;
  var lr1: real;
begin
  fn1 := af1[0];
  lr1 := (inp($10B7) - inpw(4307)) / inpw(4206)
end;
function fn2(qf1: boolean): integer;
begin
end;
begin
  k3 := 0;
  gs1 := inp(4332);
  gr1 := inpw(4141);
  af1[0] := 0 > 0;
  k2 := 3;
  while k2 = 3 do
    begin
      k1 := 0;
      while k1 < 6 do
        begin
          if false then
            aw1[0] := 0;
          if c1 = 0 then
            gf1 := fn1(inpw(4139))
          else
            if c1 >= 1 then
              begin
              end;
          fn2(fn1(0));
          k1 := k1 + 1
        end;
      k3 := k3 + 1;
      if k3 >= 3 then
        k2 := 0
    end
end.
