

begin end.
