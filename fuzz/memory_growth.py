#!/usr/bin/env python3
"""Checks that tav11's memory does not grow with the length of the source.

  memory_growth.py [--check] [--statements N] [--margin-kib K] TAV11

Generates two programs of the same shape, one with N statements and one with
10 N (assignments, if, while, repeat, compound statements, port writes,
procedure calls and _asm lines over a fixed set of variables), compiles each
with and without -O, and reports the peak resident set size of the tav11
process for each (as /usr/bin/time measures it). The compiler keeps only
the current statement's expression tree, so the peaks should be equal; with
--check the status is 1 when the peak for 10 N exceeds the peak for N by more
than the margin (default 2048 KiB). Under AddressSanitizer the quarantine of
freed blocks would grow with the number of statements, so the child runs with
the quarantine switched off.
"""

import argparse
import os
import subprocess
import sys
import tempfile

DEFAULT_STATEMENTS = 3000
DEFAULT_MARGIN_KIB = 2048
GROWTH_FACTOR = 10
TIME_COMMAND = "/usr/bin/time"
SKIPPED = 77  # CTest's skip status, when /usr/bin/time is missing
SANITIZER_OPTIONS = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:detect_leaks=0"

HEADER = """program growth(output);
const limit = 100;
var i, j: integer;
var w: word;
var b: byte;
var flag: boolean;
var r: real;
var t: array [0..15] of integer;
procedure bump(n: integer);
begin
  i := i + n
end;
function twice(n: integer): integer;
begin
  twice := n + n
end;
begin
"""

STATEMENTS = [
    "i := (i + j * 3) - (w div 7) + t[b]",
    "if i < limit then j := j + 1 else j := j - 1",
    "while flag do begin flag := not flag; b := b + 1 end",
    "repeat w := w shl 1 until w > 1000",
    "begin t[3] := i mod 5; r := r + 1 end",
    "outp(4096, b)",
    "outpw(4098, w xor 255)",
    "bump(2)",
    "j := twice(i)",
    "_asm NOP\n",
]


def program_text(count):
    parts = []
    for n in range(count):
        text = STATEMENTS[n % len(STATEMENTS)]
        separator = "" if n == count - 1 else (";" if text.endswith("\n") else ";\n")
        parts.append(text + separator)
    return HEADER + "".join(parts) + "\nend.\n"


def peak_rss_kib(tav11, switches, source, output, work):
    """Peak resident set of one tav11 run, in KiB, and its exit status.

    Measured by /usr/bin/time, whose small process forks the compiler: a child
    forked from this Python process would report Python's own size as its
    peak, because Linux carries the peak over exec."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), SANITIZER_OPTIONS]))
    report = os.path.join(work, "rss.txt")
    proc = subprocess.run([TIME_COMMAND, "-f", "%M", "-o", report, tav11] + switches
                          + [source, output], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, env=env)
    with open(report) as handle:
        lines = handle.read().split()
    return int(lines[-1]), proc.returncode


def measure(tav11, count, work):
    """{switches: (peak for count, peak for 10 count)}; fails on a bad status."""
    results = {}
    sources = {}
    for size in (count, count * GROWTH_FACTOR):
        sources[size] = os.path.join(work, "growth_%d.pas" % size)
        with open(sources[size], "w") as handle:
            handle.write(program_text(size))
    for switches in ([], ["-O"]):
        peaks = []
        for size in (count, count * GROWTH_FACTOR):
            peak, status = peak_rss_kib(tav11, switches, sources[size],
                                        os.path.join(work, "out.asm"), work)
            if status != 0:
                raise SystemExit("tav11 %s failed on %d statements with status %d"
                                 % (" ".join(switches), size, status))
            peaks.append(peak)
        results[" ".join(switches) or "(no switch)"] = tuple(peaks)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tav11")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--statements", type=int, default=DEFAULT_STATEMENTS)
    parser.add_argument("--margin-kib", type=int, default=DEFAULT_MARGIN_KIB)
    args = parser.parse_args()
    if not os.access(TIME_COMMAND, os.X_OK):
        sys.stdout.write("%s is missing: the peak cannot be measured\n" % TIME_COMMAND)
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="growth-") as work:
        results = measure(os.path.abspath(args.tav11), args.statements, work)
    failed = False
    big = args.statements * GROWTH_FACTOR
    for switches, (small_peak, big_peak) in results.items():
        growth = big_peak - small_peak
        verdict = "ok"
        if growth > args.margin_kib:
            verdict = "GROWS"
            failed = True
        sys.stdout.write("%s: peak RSS %d KiB for %d statements, %d KiB for %d (%+d KiB) %s\n"
                         % (switches, small_peak, args.statements, big_peak, big, growth, verdict))
    return 1 if failed and args.check else 0


if __name__ == "__main__":
    sys.exit(main())
