#!/usr/bin/env python3
"""Runs one golden case of the tav11 compiler and compares every result.

A case is a folder holding:
  source.pas    the Pascal source (may be absent for a missing-source case)
  args          optional, one line: the command-line arguments, where {in}
                and {out} stand for the source and output paths (default
                "{in} {out}")
  expected.asm  the exact output file; when absent, no output file may exist
  stdout        the exact standard output
  stderr        the exact standard error
  status        the exit status, as a decimal number

The compiler runs in a fresh temporary directory with the source copied
there as source.pas and the output named out.asm, so messages that name the
files are the same on every machine. The source must be unchanged afterwards.

  run_golden.py TAV11 CASES_DIR NAME...           check the cases
  run_golden.py --update TAV11 CASES_DIR NAME...  rewrite their expected files
                                                  from the current compiler
                                                  (only after reading the diff)
"""

import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

SOURCE_NAME = "source.pas"
OUTPUT_NAME = "out.asm"
TIMEOUT_SECONDS = 20


def read_bytes(path):
    with open(path, "rb") as handle:
        return handle.read()


def command_line(tav11, case_dir):
    args_path = os.path.join(case_dir, "args")
    line = "{in} {out}"
    if os.path.exists(args_path):
        line = read_bytes(args_path).decode("utf-8").strip("\n")
    words = [word.replace("{in}", SOURCE_NAME).replace("{out}", OUTPUT_NAME)
             for word in shlex.split(line)]
    return [tav11] + words


def run_case(tav11, case_dir):
    """Runs the compiler on the case; returns the dict of actual results."""
    with tempfile.TemporaryDirectory(prefix="golden-") as work:
        source_path = os.path.join(case_dir, SOURCE_NAME)
        source = None
        if os.path.exists(source_path):
            shutil.copyfile(source_path, os.path.join(work, SOURCE_NAME))
            source = read_bytes(source_path)
        proc = subprocess.run(command_line(os.path.abspath(tav11), case_dir), cwd=work,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TIMEOUT_SECONDS)
        output_path = os.path.join(work, OUTPUT_NAME)
        output = read_bytes(output_path) if os.path.isfile(output_path) else None
        source_after = None
        if source is not None:
            copied = os.path.join(work, SOURCE_NAME)
            source_after = read_bytes(copied) if os.path.isfile(copied) else b""
        return {"expected.asm": output, "stdout": proc.stdout, "stderr": proc.stderr,
                "status": b"%d\n" % proc.returncode,
                "source_changed": source is not None and source_after != source}


def expected_results(case_dir):
    results = {}
    asm_path = os.path.join(case_dir, "expected.asm")
    results["expected.asm"] = read_bytes(asm_path) if os.path.exists(asm_path) else None
    for name in ("stdout", "stderr", "status"):
        path = os.path.join(case_dir, name)
        if not os.path.exists(path):
            raise SystemExit("case %s lacks its %s file" % (case_dir, name))
        results[name] = read_bytes(path)
    results["status"] = b"%d\n" % int(results["status"].decode().strip())
    return results


def show(data):
    if data is None:
        return ["(no file)\n"]
    return data.decode("latin-1").splitlines(keepends=True)


def compare(name, expected, actual):
    """Prints a unified diff of every mismatch; returns True when all match."""
    ok = True
    for part in ("expected.asm", "stdout", "stderr", "status"):
        if expected[part] != actual[part]:
            ok = False
            sys.stdout.write("%s: %s differs\n" % (name, part))
            sys.stdout.writelines(difflib.unified_diff(
                show(expected[part]), show(actual[part]),
                "expected/" + part, "actual/" + part))
            sys.stdout.write("\n")
    if actual["source_changed"]:
        ok = False
        sys.stdout.write("%s: the compiler changed the source file\n" % name)
    return ok


def update(case_dir, actual):
    asm_path = os.path.join(case_dir, "expected.asm")
    if actual["expected.asm"] is None:
        if os.path.exists(asm_path):
            os.remove(asm_path)
    else:
        with open(asm_path, "wb") as handle:
            handle.write(actual["expected.asm"])
    for part in ("stdout", "stderr", "status"):
        with open(os.path.join(case_dir, part), "wb") as handle:
            handle.write(actual[part])


def main(argv):
    updating = len(argv) > 1 and argv[1] == "--update"
    if updating:
        argv = argv[:1] + argv[2:]
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    tav11, cases_dir, names = argv[1], argv[2], argv[3:]
    failed = 0
    for name in names:
        case_dir = os.path.join(cases_dir, name)
        actual = run_case(tav11, case_dir)
        if updating:
            update(case_dir, actual)
            sys.stdout.write("%s: expected files rewritten\n" % name)
        elif not compare(name, expected_results(case_dir), actual):
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
