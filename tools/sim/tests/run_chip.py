#!/usr/bin/env python3
"""Register-block tests: hand-written 68HC11 programs run by hc11-sim on the chip's registers.

Each program states what the run must produce in comment lines at its top:
  * sim: --input-text=ab         extra simulator options (split at blanks)
  * expect: 4100:b7 4096:w300    port writes in order (decimal address, b = byte, w = word)
  * serial: Hi\\n                 the bytes sent on the SCI (Python string escapes)
  * status: halt                 how the run ends (default ok)

usage: run_chip.py PATH/TO/hc11-sim PROGRAM.asm...
Prints [PASS]/[FAIL] per program and a total; exit status 1 when any failed.
"""
import json
import shlex
import subprocess
import sys


def directives(path):
    found = {"sim": [], "expect": [], "serial": "", "status": "ok"}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.startswith("* "):
                continue
            key, sep, rest = line[2:].strip().partition(":")
            if not sep or key not in found:
                continue
            rest = rest.strip()
            if key == "sim":
                found["sim"] += shlex.split(rest)
            elif key == "expect":
                found["expect"] += [port_write(token) for token in rest.split()]
            elif key == "serial":
                found["serial"] += rest.encode("latin-1").decode("unicode_escape")
            else:
                found["status"] = rest
    return found


def port_write(token):
    address, _, value = token.partition(":")
    width = {"b": 1, "w": 2}[value[0]]
    return [int(address, 0), width, int(value[1:], 0) & (0xFF if width == 1 else 0xFFFF)]


def check(sim, path):
    want = directives(path)
    r = subprocess.run([sim, "--json", *want["sim"], path], capture_output=True, text=True,
                       stdin=subprocess.DEVNULL, timeout=60)
    try:
        got = json.loads(r.stdout)
    except json.JSONDecodeError:
        return ["output is not JSON: %s%s" % (r.stdout, r.stderr)]
    problems = []
    if got["status"] != want["status"]:
        problems.append("status %s (%s), expected %s" % (got["status"], got["message"],
                                                         want["status"]))
    if got["ports"] != want["expect"]:
        problems.append("ports\n    expected %s\n    got      %s" % (want["expect"], got["ports"]))
    if got.get("serial", "") != want["serial"]:
        problems.append("serial %r, expected %r" % (got.get("serial"), want["serial"]))
    return problems


def main():
    sim, programs = sys.argv[1], sys.argv[2:]
    failed = 0
    for path in programs:
        problems = check(sim, path)
        print("[%s] %s" % ("FAIL" if problems else "PASS", path))
        for p in problems:
            print("  " + p)
        failed += bool(problems)
    print("%d of %d passed" % (len(programs) - failed, len(programs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
