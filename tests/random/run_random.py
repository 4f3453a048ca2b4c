#!/usr/bin/env python3
"""Differential execution test: random programs, compiled with and without -O (each also with -L,
and as firmware with -D, its variables in the direct page, started from the reset vector) and run
on the simulator, must write exactly the port values that the reference evaluator computes.

For each seed the program is generated (see generate.py; --types and --avoid narrow what programs
contain), its expected port log computed, and both compilations run with `hc11-sim --json`. A
mode's verdict is "agree", "wrong output", "compile error: <message>" or "run <status>". A program
that disagrees in any mode is written to <out>/seed-<n>/ (the program, the expected log,
each mode's log, output and assembly), and is then shrunk: statements and expressions are dropped
while the program still has a meaning and keeps the same verdicts, and the result is written
beside it as minimal.pas with its own logs. <out>/summary.txt lists the disagreeing seeds.

Exit status: 0 when every program agrees in both modes, otherwise 1 or the --disagree-status value
(2 for wrong arguments).
"""
import argparse
import concurrent.futures
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import evaluate  # noqa: E402
import generate  # noqa: E402
import shrink  # noqa: E402
import syntax  # noqa: E402
from meaning import InvalidProgram  # noqa: E402

# The stack starts high above the code: programs with many real operations reach beyond $7000 from
# the default origin $2000, where the simulator's default stack would overwrite them.
SIM_STACK = "EFFF"
MODES = (("noopt", []), ("opt", ["-O"]), ("o2", ["-O2"]), ("rom", ["-O", "-D:0000", "-S:" + SIM_STACK]),
         ("o2rom", ["-O2", "-D:0000", "-S:" + SIM_STACK]))
MODE_LABELS = ("no -O", "-O", "-O2", "-O -D:0000 -S:" + SIM_STACK, "-O2 -D:0000 -S:" + SIM_STACK)
TOOL_TIMEOUT = 60
# -O2 improves large routines on worker threads; every routine goes to one here, so that the
# programs test that path too (it writes the same output as one thread).
os.environ.setdefault("TAV11_THREADS", "2")
SIM_MAX_STEPS = 20000000  # calls of routines that compute with reals inside expressions run long

# -L only adds comment lines: every mode must mean the same with it.
MODES = MODES + tuple((name + "-L", flags + ["-L"]) for name, flags in MODES)
MODE_LABELS = MODE_LABELS + tuple(label + " -L" for label in MODE_LABELS)


def run_tool(cmd, cwd):
    try:
        return subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, errors="replace",
                              timeout=TOOL_TIMEOUT)
    except subprocess.TimeoutExpired:
        return None


def compile_and_run(tools, text, flags, work, inputs=()):
    """One mode's result: verdict material, the port log and the diagnostics; `inputs` are the
    values the program's port reads return."""
    with open(os.path.join(work, "prog.pas"), "w") as f:
        f.write(text)
    asm = os.path.join(work, "prog.asm")
    if os.path.exists(asm):
        os.remove(asm)
    # The compiler takes an argument beginning with '/' for a switch: relative names only.
    r = run_tool([tools.tav11] + flags + ["prog.pas", "prog.asm"], work)
    result = {"asm": read_text(asm)}
    if r is None or r.returncode != 0:
        detail = "timeout" if r is None else "status %d\n%s" % (r.returncode, r.stderr)
        result.update(kind="compile error: " + last_message(detail), ports=None, detail=detail)
        return result
    input_option = ["--input", ",".join(str(v) for v in inputs)] if inputs else []
    r = run_tool([tools.sim, "--ports", "--json", "--max-steps", str(SIM_MAX_STEPS), "--sp", SIM_STACK] +
                 input_option + firmware_start(flags) + ["prog.asm"], work)
    try:
        report = json.loads(r.stdout) if r is not None else {"status": "timeout"}
    except json.JSONDecodeError:
        report = {"status": "no report", "message": r.stdout + r.stderr}
    if not run_finished(report, flags):
        result.update(kind="run " + str(report.get("status")), ports=report.get("ports"),
                      detail=report.get("message", ""))
        return result
    result.update(kind="ok", ports=report["ports"], detail="")
    return result


def is_firmware(flags):
    return any(flag.startswith("-D") for flag in flags)


def firmware_start(flags):
    """A program compiled with -D starts from its reset vector, like firmware in ROM."""
    return ["--reset"] if is_firmware(flags) else []


def run_finished(report, flags):
    """A program ends with its final RTS; firmware in the WAI loop after its main program
    (which stops a run on the port windows)."""
    if not is_firmware(flags):
        return report.get("status") == "ok"
    return report.get("status") == "halt" and "WAI" in report.get("message", "")


def last_message(text):
    """The last diagnostic line without its line number, to tell compile errors apart."""
    lines = [line for line in text.splitlines() if line.strip()]
    return re.sub(r"^line \d+: ", "", lines[-1]) if lines else ""


def read_text(path):
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as f:
        return f.read()


def verdict(result, expected):
    if result["kind"] != "ok":
        return result["kind"]
    return "agree" if result["ports"] == expected else "wrong output"


def check(tools, program, work, text=None):
    """(expected log, {mode: result}, verdict signature) of a program that has a meaning."""
    expected = evaluate.expected_ports(program, generate.ACCEPTED_STEPS)
    text = text or syntax.format_program(program)
    inputs = program.get("inputs", [])
    results = {name: compile_and_run(tools, text, flags, work, inputs) for name, flags in MODES}
    signature = tuple(source_line_verdict(results, name, verdict(results[name], expected))
                      for name, _ in MODES)
    return expected, results, signature


SOURCE_LINE_COMMENT = re.compile(r"^\* \d+: .*\n", re.MULTILINE)


def source_line_verdict(results, name, plain_verdict):
    """A -L mode agrees only if its code, without the source line comments, is its base mode's."""
    if not name.endswith("-L") or plain_verdict != "agree":
        return plain_verdict
    base = name[:-len("-L")]
    if SOURCE_LINE_COMMENT.sub("", results[name]["asm"]) != results[base]["asm"]:
        return "code differs from " + base
    return plain_verdict


def agrees(signature):
    return all(v == "agree" for v in signature)


def has_empty_repeat(program):
    return any(shrink.get(program, p)[0] == "repeat" and not shrink.get(program, p)[1]
               for p in shrink.all_statement_paths(program))


def make_fails_test(tools, signature, work, deadline):
    seen = {}

    def fails(candidate):
        if time.time() > deadline or has_empty_repeat(candidate):
            return False
        text = syntax.format_program(candidate)
        if text not in seen:
            try:
                seen[text] = check(tools, candidate, work)[2] == signature
            except InvalidProgram:
                seen[text] = False
        return seen[text]
    return fails


def first_difference(expected, ports):
    if ports is None:
        return "no port log"
    for i, (want, got) in enumerate(zip(expected, ports)):
        if want != got:
            return "write %d: expected %s, got %s" % (i, want, got)
    if len(expected) != len(ports):
        return "expected %d writes, got %d" % (len(expected), len(ports))
    return "same writes"


def write_case(folder, prefix, program, expected, results):
    with open(os.path.join(folder, prefix + ".pas"), "w") as f:
        f.write(syntax.format_program(program))
    with open(os.path.join(folder, prefix + "-expected.json"), "w") as f:
        json.dump(expected, f)
    lines = []
    for name, _ in MODES:
        r = results[name]
        with open(os.path.join(folder, "%s-%s.asm" % (prefix, name)), "w") as f:
            f.write(r["asm"])
        with open(os.path.join(folder, "%s-%s.json" % (prefix, name)), "w") as f:
            json.dump({"kind": r["kind"], "ports": r["ports"], "detail": r["detail"]}, f)
        lines.append("%s: %s; %s %s" % (name, verdict(r, expected), first_difference(expected, r["ports"]),
                                        r["detail"].strip().replace("\n", " | ")))
    with open(os.path.join(folder, prefix + "-verdict.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return lines


def check_seed(tools, seed, out, profile):
    """Checks one seed; a disagreeing program is written to its folder. (seed, signature, report)"""
    program = generate.generate_program(seed, profile)
    with tempfile.TemporaryDirectory(prefix="tav-random-") as work:
        expected, results, signature = check(tools, program, work)
    if agrees(signature):
        return seed, signature, []
    folder = os.path.join(out, "seed-%d" % seed)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return seed, signature, write_case(folder, "program", program, expected, results)


def shrink_seed(tools, seed, signature, out, profile, seconds):
    """Shrinks a disagreeing seed's program; returns (report, minimal program text)."""
    program = generate.generate_program(seed, profile)
    folder = os.path.join(out, "seed-%d" % seed)
    with tempfile.TemporaryDirectory(prefix="tav-shrink-") as work:
        fails = make_fails_test(tools, signature, work, time.time() + seconds)
        minimal = shrink.shrink(program, fails)
        expected, results, _ = check(tools, minimal, work)
    return write_case(folder, "minimal", minimal, expected, results), syntax.format_program(minimal)


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tav11", required=True, help="the compiler")
    parser.add_argument("--sim", required=True, help="the simulator")
    parser.add_argument("--count", type=int, default=50, help="number of programs")
    parser.add_argument("--seed", type=int, default=1, help="first seed")
    parser.add_argument("--out", default="random-failures", help="folder for disagreeing programs")
    parser.add_argument("--shrink-limit", type=int, default=None,
                        help="shrink at most this many disagreeing programs (default: all)")
    parser.add_argument("--shrink-seconds", type=float, default=120,
                        help="time to shrink each disagreeing program (0: no shrinking)")
    parser.add_argument("--disagree-status", type=int, default=1,
                        help="exit status when a program disagrees (default 1)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    generate.add_profile_arguments(parser)
    args = parser.parse_args(argv)
    args.tav11 = os.path.abspath(args.tav11)
    args.sim = os.path.abspath(args.sim)
    args.out = os.path.abspath(args.out)
    return args


def mode_verdicts(signature):
    """'no -O: agree; -O: agree; -O2: wrong output' for a signature."""
    return "; ".join("%s: %s" % pair for pair in zip(MODE_LABELS, signature))


def print_failure(seed, signature, report, out):
    print("seed %d disagrees (%s): %s" % (seed, mode_verdicts(signature),
                                         os.path.join(out, "seed-%d" % seed)))
    for line in report:
        print("  " + line)


def clear_old_cases(out):
    """Removes the seed folders of an earlier run, so that the folder shows this run only."""
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if re.fullmatch(r"seed-\d+", name):
            shutil.rmtree(os.path.join(out, name), ignore_errors=True)


def lock_out_folder(out):
    """Holds a lock on the output folder for the whole run, so that a second run given the same
    folder stops at once instead of removing the cases that this one is still writing."""
    os.makedirs(out, exist_ok=True)
    lock = open(os.path.join(out, ".lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        lock.close()
        return None
    return lock


def main(argv):
    args = parse_args(argv)
    lock = lock_out_folder(args.out)
    if lock is None:
        print("error: another random test run is using %s; give it its own --out" % args.out,
              file=sys.stderr)
        return 2
    clear_old_cases(args.out)
    seeds = range(args.seed, args.seed + args.count)
    profile = generate.profile_from_arguments(args)
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        checks = [pool.submit(check_seed, args, s, args.out, profile) for s in seeds]
        failures = [(seed, sig, report) for seed, sig, report in (c.result() for c in checks)
                    if not agrees(sig)]
        to_shrink = failures[:args.shrink_limit] if args.shrink_seconds > 0 else []
        shrinks = [pool.submit(shrink_seed, args, seed, sig, args.out, profile, args.shrink_seconds)
                   for seed, sig, _ in to_shrink]
        for seed, signature, report in failures:
            print_failure(seed, signature, report, args.out)
        for (seed, _, _), future in zip(to_shrink, shrinks):
            report, text = future.result()
            print("minimal program of seed %d:" % seed)
            print("  " + text.rstrip("\n").replace("\n", "\n  "))
            for line in report:
                print("  " + line)
    summary = ["%d programs, %d disagree" % (len(seeds), len(failures))]
    summary += ["seed %d: %s" % (seed, mode_verdicts(sig)) for seed, sig, _ in failures]
    with open(os.path.join(args.out, "summary.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    print(summary[0] + " (details: %s)" % os.path.join(args.out, "summary.txt"))
    return args.disagree_status if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
