#!/usr/bin/env python3
"""The hc11-asm command: output names, exit statuses, and that a failed run leaves no
output behind (neither a partial file nor the stale result of an earlier run).

Usage: command_line.py HC11_ASM
"""
import os
import subprocess
import sys
import tempfile

GOOD = " ORG $2000\nSTART LDAA #1\n INCL lib.a11\n END START\n"
LIBRARY = " RTS\n"
BAD = " ORG $2000\n LDAA $0FFFF,X\n LDAA NOWHERE\n"
FAR_BRANCH = " ORG $2000\n BEQ L\n RMB 200\nL NOP\n"


class Checker:
    def __init__(self, program, work):
        self.program, self.work, self.failures = program, work, []

    def run(self, *args):
        return subprocess.run([self.program, *args], cwd=self.work, capture_output=True, text=True)

    def write(self, name, text):
        path = os.path.join(self.work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.work, name)) as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(os.path.join(self.work, name))

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)


def check_success(c):
    c.write("prog.asm", GOOD)
    c.write("lib/lib.a11", LIBRARY)
    result = c.run("-I", "lib", "prog.asm")
    c.expect(result.returncode == 0, "good program: status %d, %s" % (result.returncode, result.stderr))
    c.expect(c.exists("prog.s19"), "default output prog.s19 missing")
    if c.exists("prog.s19"):
        records = c.read("prog.s19")
        c.expect(records.startswith("S00B000070726F672E73313931\n"), "S0 header is not 'prog.s19': " + records)
        c.expect("S106200086013919\n" in records, "code record missing: " + records)
        c.expect(records.endswith("S9032000DC\n"), "S9 entry record wrong: " + records)
    result = c.run("-Ilib", "-o", "x.s19", "-l", "x.lst", "-b", "x.bin", "--srec-len=2", "prog.asm")
    c.expect(result.returncode == 0, "with -o -l -b: status %d" % result.returncode)
    c.expect(c.exists("x.lst") and "START" in c.read("x.lst"), "listing missing or without symbols")
    c.expect(c.exists("x.bin") and open(os.path.join(c.work, "x.bin"), "rb").read() == b"\x86\x01\x39",
             "binary image wrong")
    c.expect(c.exists("x.s19") and "S1052000860153\n" in c.read("x.s19"), "records of two bytes missing")


def check_assembly_errors(c):
    c.write("bad.asm", BAD)
    c.write("bad.s19", "stale result of an earlier run\n")
    result = c.run("-l", "bad.lst", "bad.asm")
    c.expect(result.returncode == 1, "bad program: status %d" % result.returncode)
    c.expect("bad.asm:2: error: indexed offset 65535 ($FFFF) out of range 0..255" in result.stderr,
             "indexed offset error missing: " + result.stderr)
    c.expect("bad.asm:3: error: undefined symbol 'NOWHERE'" in result.stderr, "undefined symbol error missing")
    c.expect(not c.exists("bad.s19") and not c.exists("bad.lst"), "outputs left after errors")
    c.write("far.asm", FAR_BRANCH)
    c.expect(c.run("far.asm").returncode == 0, "far branch is relaxed by default")
    c.expect(c.run("--strict-branches", "far.asm").returncode == 1, "--strict-branches does not reject it")


def check_usage_errors(c):
    c.write("ok.asm", " NOP\n")
    cases = [(), ("ok.asm", "ok.asm"), ("--bogus", "ok.asm"), ("--srec-len", "0", "ok.asm"),
             ("--srec-len", "33", "ok.asm"), ("--srec-len", "x", "ok.asm"), ("ok.asm", "-o"),
             ("missing.asm",), ("-o", "ok.asm", "ok.asm")]
    for args in cases:
        result = c.run(*args)
        c.expect(result.returncode == 2, "%s: status %d, expected 2" % (" ".join(args), result.returncode))
    result = c.run("-o", "no/such/dir/ok.s19", "ok.asm")
    c.expect(result.returncode == 2, "unwritable output: status %d" % result.returncode)
    c.expect(not [name for name in os.listdir(c.work) if name.endswith(".tmp")], "temporary files left")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with tempfile.TemporaryDirectory() as work:
        checker = Checker(os.path.abspath(sys.argv[1]), work)
        for check in (check_success, check_assembly_errors, check_usage_errors):
            check(checker)
    for failure in checker.failures:
        print("FAIL " + failure)
    print("%d failures" % len(checker.failures))
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
