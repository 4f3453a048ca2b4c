#!/usr/bin/env python3
"""Runs the code benchmarks: each program of bench/programs compiled by
tav11 without and with -O, and its hand-written version from
bench/handwritten where one exists, on the simulator. Every run must make
exactly the port writes that the program's "# expect:" lines give (the same
notation as the execution tests: b = byte, w = word, an address before ':'
when it is not 4096; "# input:" gives the values of port reads).

Prints one line per run; with --json FILE also writes the measurements
(code bytes, cycles, instructions) for scripts/bench. Exit status 1 when
any run fails.

Usage: run_programs.py --tav11 PATH --sim PATH [--handwritten DIR]
                       [--json FILE] PROGRAM.pas...
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

DEFAULT_PORT = 4096


def directives(path):
    expect, inputs = [], ""
    with open(path) as f:
        for line in f:
            if line.startswith("# expect:"):
                expect += [parse_write(token) for token in line.split(":", 1)[1].split()]
            elif line.startswith("# input:"):
                inputs = line.split(":", 1)[1].strip()
    return expect, inputs


def parse_write(token):
    address = DEFAULT_PORT
    if ":" in token:
        head, token = token.split(":", 1)
        address = int(head)
    return [address, {"b": 1, "w": 2}[token[0]], int(token[1:])]


def simulate(sim, asm_name, inputs, work):
    command = [sim, "--ports", "--json"] + (["--input", inputs] if inputs else []) + [asm_name]
    run = subprocess.run(command, cwd=work, capture_output=True, text=True, timeout=120)
    try:
        return json.loads(run.stdout)
    except json.JSONDecodeError:
        return {"status": "no report: " + run.stdout + run.stderr}


def compiled_run(args, program, flags, work):
    """Compiles the program in `work` (file names relative to it: the
    compiler takes a leading '/' for a switch) and runs it."""
    shutil.copy(program, os.path.join(work, "prog.pas"))
    compile_run = subprocess.run([args.tav11] + flags + ["prog.pas", "prog.asm"], cwd=work,
                                 capture_output=True, text=True, timeout=120)
    if compile_run.returncode != 0:
        return {"status": "compile status %d: %s" % (compile_run.returncode, compile_run.stderr)}
    return simulate(args.sim, "prog.asm", directives(program)[1], work)


def runs_of(args, program):
    """(variant, report) for every way the program is measured."""
    name = os.path.splitext(os.path.basename(program))[0]
    with tempfile.TemporaryDirectory() as work:
        yield "tav11", compiled_run(args, program, [], work)
        yield "tav11 -O", compiled_run(args, program, ["-O"], work)
        yield "tav11 -O2", compiled_run(args, program, ["-O2"], work)
        if args.handwritten:
            hand = os.path.join(args.handwritten, name + ".asm")
            if os.path.exists(hand):
                shutil.copy(hand, os.path.join(work, "hand.asm"))
                yield "hand", simulate(args.sim, "hand.asm", directives(program)[1], work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tav11", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--handwritten")
    parser.add_argument("--json")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    args.tav11, args.sim = os.path.abspath(args.tav11), os.path.abspath(args.sim)
    results, failed = [], False
    for program in args.programs:
        name = os.path.splitext(os.path.basename(program))[0]
        expect = directives(program)[0]
        for variant, report in runs_of(args, program):
            ok = report.get("status") == "ok" and report.get("ports") == expect
            failed |= not ok
            print("%-4s %-10s %-9s cycles %8s  code bytes %5s%s" % (
                "ok" if ok else "FAIL", name, variant, report.get("cycles"),
                report.get("code_bytes"), "" if ok else "  " + str(report)[:300]))
            results.append({"program": name, "variant": variant, "ok": ok,
                            "cycles": report.get("cycles"), "code_bytes": report.get("code_bytes"),
                            "instructions": report.get("instructions")})
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
