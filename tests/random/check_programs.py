#!/usr/bin/env python3
"""Checks given program files the way the random test checks generated ones: each is compiled with
and without -O and run on the simulator, and its port writes must equal the evaluator's.

Directives are comment lines of the program:
  # expect: w1 b255 4097:w7   the port writes worked out by hand (b = byte, w = word, optional
                              decimal address, default 4096); the evaluator must agree with them
  # known: reason             a fault not fixed yet: the compiler must still disagree, and an
                              agreement is reported so that the mark gets removed

Used for the minimal programs of faults found by the random test (regressions/), and for any
hand-written program. Exit status 0 when every program passes (or still shows its known fault).
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import parse_source  # noqa: E402
import run_random  # noqa: E402
from meaning import InvalidProgram  # noqa: E402

DEFAULT_PORT = 4096


def directives(text):
    expect, known = None, None
    for line in text.splitlines():
        if not line.startswith("#"):
            continue
        key, _, rest = line[1:].strip().partition(":")
        if key.strip() == "expect":
            expect = (expect or []) + [parse_write(token) for token in rest.split()]
        elif key.strip() == "known":
            known = rest.strip()
    return expect, known


def parse_write(token):
    address = DEFAULT_PORT
    if ":" in token:
        head, token = token.split(":", 1)
        address = int(head, 0)
    width = {"b": 1, "w": 2}[token[0]]
    return [address, width, int(token[1:], 0) & (0xFF if width == 1 else 0xFFFF)]


def check_file(tools, path):
    """(passed, report line) for one program file."""
    name = os.path.basename(path)
    with open(path, encoding="latin-1") as f:
        text = f.read()
    expect, known = directives(text)
    try:
        program = parse_source.parse_program(text)
        with tempfile.TemporaryDirectory(prefix="tav-check-") as work:
            expected, results, signature = run_random.check(tools, program, work, text)
    except (InvalidProgram, parse_source.SourceError) as error:
        return False, "[FAIL] %s: the evaluator rejects it: %s" % (name, error)
    if expect is not None and expect != expected:
        return False, "[FAIL] %s: the evaluator computes %s, the program expects %s" % (name, expected, expect)
    differences = ["%s: %s; %s" % (mode, verdict, run_random.first_difference(expected, results[mode]["ports"]))
                   for (mode, _), verdict in zip(run_random.MODES, signature) if verdict != "agree"]
    if known:
        if differences:
            return True, "[KNOWN] %s: %s (%s)" % (name, known, "; ".join(differences))
        return False, "[FAIL] %s: agrees now although marked as a known fault (%s)" % (name, known)
    if differences:
        return False, "[FAIL] %s: %s" % (name, "; ".join(differences))
    return True, "[PASS] %s" % name


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tav11", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args(argv)
    args.tav11 = os.path.abspath(args.tav11)
    args.sim = os.path.abspath(args.sim)
    passed = True
    for path in sorted(args.programs):
        ok, line = check_file(args, path)
        print(line)
        passed = passed and ok
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
