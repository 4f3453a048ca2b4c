#!/usr/bin/env python3
"""Execution test: compile a program without -O, with -O and with -O2, run it on the
simulator and compare its port writes with the expectations in its source.

Directives are comment lines of the program (lines starting with '#'):
  # expect: w42 b7 4097:w-3    port writes in order: b = byte, w = word,
                               optional decimal address (default 4096)
  # input: 1,2,3               values for port reads
  # in-ports: 7100-71FF         hex window of the ports read (default 1000-10FF)
  # out-ports: 7000-70FF        hex window of the ports written and logged
  # unit: name.pas             a unit from ../units, compiled first to NAME.A11
  # sim: --regs 1000           simulator options instead of the default --ports (the
                               invented port windows); these run on the register block
  # serial: Hi\n               the bytes the program sends on the SCI (Python escapes)
  # xfail: reason              a known fault: the test must fail, and an
                               unexpected pass is reported as a failure
  # switches: -B:E000 -D:0000  more compiler switches for the program
  # unit-switches: -D:0000     those of the units (default: the program's)

A program compiled with -D is firmware (run it with "# sim: --reset" on the
register block, from its reset vector): its run must end in the loop after
its main program, at a WAI that no interrupt can end any more.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

DEFAULT_PORT = 4096
# The switch sets every program is compiled with, by name; all must agree.
SWITCH_SETS = {"plain": [], "O": ["-O"], "O2": ["-O2"]}
# A program that uses units is also run with its units compiled one way and
# itself the other: (units' switches, program's switches).
MIXED_SETS = {"O2 units": (["-O2"], []), "O2 program": ([], ["-O2"])}


def switches(switch_set):
    """(units' switches, program's switches) of a set's name."""
    if switch_set in MIXED_SETS:
        return MIXED_SETS[switch_set]
    return SWITCH_SETS[switch_set], SWITCH_SETS[switch_set]


def parse_directives(path):
    directives = {"expect": [], "input": "", "units": [], "xfail": None, "windows": [], "sim": None,
                  "serial": "", "switches": [], "unit-switches": None}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.startswith("#"):
                continue
            key, _, rest = line[1:].strip().partition(":")
            key, rest = key.strip(), rest.strip()
            if key == "expect":
                directives["expect"] += [parse_write(tok) for tok in rest.split()]
            elif key == "input":
                directives["input"] = rest.replace(" ", "")
            elif key == "unit":
                directives["units"].append(rest)
            elif key in ("in-ports", "out-ports"):
                directives["windows"] += ["--" + key, rest]
            elif key == "xfail":
                directives["xfail"] = rest
            elif key == "sim":
                directives["sim"] = rest.split()
            elif key == "serial":
                directives["serial"] += rest.encode("latin-1").decode("unicode_escape")
            elif key in ("switches", "unit-switches"):
                directives[key] = rest.split()
    return directives


def is_firmware(directives):
    return any(switch[1:3] == "D:" for switch in directives["switches"])


def run_ended_well(directives, result):
    if not is_firmware(directives):
        return result.get("status") == "ok"
    return result.get("status") == "halt" and result.get("message", "").startswith("WAI")


def parse_write(token):
    address = DEFAULT_PORT
    if ":" in token:
        head, token = token.split(":", 1)
        address = int(head, 0)
    width = {"b": 1, "w": 2}[token[0]]
    value = int(token[1:], 0) & (0xFF if width == 1 else 0xFFFF)
    return [address, width, value]


# -O2 improves routines on worker threads when they are large; here every
# routine goes to a worker, so that each program also tests that path (its
# output is the same as on one thread).
os.environ.setdefault("TAV11_THREADS", "2")


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, text=True,
                          errors="replace", timeout=120)


def compile_and_run(args, directives, program, work, switch_set):
    unit_flags, flags = switches(switch_set)
    # File names are passed relative to the work folder: the compiler takes
    # an argument that begins with '/' for a switch.
    for unit in directives["units"]:
        name = os.path.splitext(os.path.basename(unit))[0]
        shutil.copy(os.path.join(args.units, unit), os.path.join(work, unit))
        unit_switches = directives["unit-switches"]
        if unit_switches is None:
            unit_switches = directives["switches"]
        r = run([args.tav11] + unit_flags + unit_switches + [unit, name + ".A11"], work)
        if r.returncode != 0:
            return None, "unit %s did not compile:\n%s%s" % (unit, r.stdout, r.stderr)
    shutil.copy(program, os.path.join(work, "prog.pas"))
    out = "prog.asm"
    r = run([args.tav11] + flags + directives["switches"] + ["prog.pas", out], work)
    if r.returncode != 0:
        return None, "compile failed (status %d):\n%s%s" % (r.returncode, r.stdout, r.stderr)
    sim_options = ["--ports"] if directives["sim"] is None else directives["sim"]
    cmd = [args.sim, "--json", "-I", work] + sim_options + directives["windows"]
    if directives["input"]:
        cmd += ["--input", directives["input"]]
    r = subprocess.run(cmd + [out], cwd=work, capture_output=True, text=True, errors="replace",
                       stdin=subprocess.DEVNULL, timeout=120)
    try:
        result = json.loads(r.stdout)
    except json.JSONDecodeError:
        return None, "simulator output is not JSON:\n%s%s" % (r.stdout, r.stderr)
    return result, r.stderr


def check(args, directives, program, switch_set):
    label = switch_set if switch_set in MIXED_SETS else " ".join(SWITCH_SETS[switch_set]) or "no -O"
    with tempfile.TemporaryDirectory() as work:
        result, detail = compile_and_run(args, directives, program, work, switch_set)
        if result is None:
            return "[%s] %s" % (label, detail)
        if not run_ended_well(directives, result):
            return "[%s] run ended with status %s: %s %s" % (
                label, result.get("status"), result.get("message"), detail)
        if result.get("ports") != directives["expect"]:
            return "[%s] port writes differ\n  expected %s\n  got      %s" % (
                label, directives["expect"], result.get("ports"))
        if result.get("serial", "") != directives["serial"]:
            return "[%s] serial output differs\n  expected %r\n  got      %r" % (
                label, directives["serial"], result.get("serial", ""))
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tav11", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--units", required=True)
    parser.add_argument("program")
    args = parser.parse_args()
    args.tav11 = os.path.abspath(args.tav11)
    args.sim = os.path.abspath(args.sim)
    args.units = os.path.abspath(args.units)
    directives = parse_directives(args.program)
    sets = list(SWITCH_SETS) + (list(MIXED_SETS) if directives["units"] else [])
    failures = [f for f in (check(args, directives, args.program, o) for o in sets) if f]
    name = os.path.basename(args.program)
    if directives["xfail"]:
        if failures:
            print("[XFAIL] %s: %s" % (name, directives["xfail"]))
            for f in failures:
                print("  " + f.replace("\n", "\n  "))
            return 0
        print("[FAIL] %s: passes now although marked as a known fault (%s)" % (name, directives["xfail"]))
        return 1
    if failures:
        print("[FAIL] %s" % name)
        for f in failures:
            print(f)
        return 1
    print("[PASS] %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
