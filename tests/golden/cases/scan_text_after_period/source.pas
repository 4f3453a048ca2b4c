program p(x); begin end. trailing text ( { $ 99999
@@@
