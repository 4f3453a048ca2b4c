#!/usr/bin/env python3
"""End-to-end tests of hc11-sim --profile.

A hand-written program whose figures are counted here from the cycle table checks the routine
table and the listing it comes from (the assembler's own, PROG.lst beside an S-record file, or
--listing); a program compiled by tav11 -L checks the table by source line.

usage: profile_e2e.py HC11-SIM HC11-ASM TAV11
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SIM = ASM = TAV11 = None

# Cycles: LDAB # 2, JSR extended 6, DECB 2, BNE 3, RTS 5, NOP 2; WORK runs three times.
PROGRAM = """\
        ORG $C000
START   LDAB #3
AGAIN   JSR WORK
        DECB
        BNE AGAIN
        RTS
WORK    NOP
LL7     NOP
        RTS
"""
ROUTINES = [{"name": "AGAIN", "cycles": 38, "instructions": 10},
            {"name": "WORK", "cycles": 27, "instructions": 9},
            {"name": "START", "cycles": 2, "instructions": 1}]

PASCAL = """\
program prof(output);
var i: word;
var total: word;
begin
  i := 0; total := 0;
  while i < 20 do
  begin
    total := total + i;
    i := i + 1
  end;
  outpw(4096, total)
end.
"""


class Profile(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.work)

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        return self.path(name)

    def run_tool(self, *cmd):
        r = subprocess.run(list(cmd), capture_output=True, text=True, cwd=self.work,
                           stdin=subprocess.DEVNULL, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        return r.stdout

    def profile(self, program, *options):
        return json.loads(self.run_tool(SIM, "--json", "--profile", *options, program))["profile"]

    def test_routines_from_every_kind_of_listing(self):
        source = self.write("p.asm", PROGRAM)
        self.run_tool(ASM, "-o", "p.s19", "-l", "p.lst", source)
        os.rename(self.path("p.lst"), self.path("other.lst"))
        self.assertEqual(self.profile(self.path("p.s19"))["routines"],
                         [{"name": "(no listing)", "cycles": 67, "instructions": 20}])
        shutil.copy(self.path("other.lst"), self.path("p.lst"))
        for program, options in ((source, ()), (self.path("p.s19"), ()),
                                 (self.path("p.s19"), ("--listing", self.path("other.lst")))):
            with self.subTest(program=program, options=options):
                report = self.profile(program, *options)
                self.assertEqual(report, {"routines": ROUTINES, "lines": []})

    def test_text_report_lists_routines_by_cycles(self):
        text = self.run_tool(SIM, "--profile", self.write("p.asm", PROGRAM))
        table = text[text.index("profile by routine:"):].splitlines()[2:]
        self.assertEqual([row.split() for row in table],
                         [["38", "56.7%", "10", "AGAIN"], ["27", "40.3%", "9", "WORK"],
                          ["2", "3.0%", "1", "START"]])

    def test_source_lines_of_tav11_dash_l(self):
        self.write("prof.pas", PASCAL)
        self.run_tool(TAV11, "-L", "prof.pas", "prof.asm")
        lines = self.profile(self.path("prof.asm"), "--ports")["lines"]
        quoted = {entry["line"]: entry for entry in lines}
        self.assertEqual(sorted(quoted), [5, 6, 8, 9, 11])
        self.assertEqual(quoted[8]["text"], "total := total + i;")
        self.assertEqual(quoted[8]["instructions"] % 20, 0)
        cycles = [entry["cycles"] for entry in lines]
        self.assertEqual(cycles, sorted(cycles, reverse=True))
        self.assertGreater(quoted[8]["cycles"], 10 * quoted[11]["cycles"])


if __name__ == "__main__":
    SIM, ASM, TAV11 = (os.path.abspath(p) for p in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1])
