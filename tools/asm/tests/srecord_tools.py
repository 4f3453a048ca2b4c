#!/usr/bin/env python3
"""Checks hc11-asm's S-records and binary with the srecord package's tools.

The compiler-style fixture is assembled with several record lengths. srec_info must
accept the records (it verifies every checksum) and report the header, the entry address
and the data ranges worked out by hand for the fixture; srec_cmp must find the records of
every length equal to each other and to the binary image (whose gaps are $FF).

Usage: srecord_tools.py HC11_ASM. Exits 77 (skipped) when srecord is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "compiler_style.asm")
DATA_RANGES = ["2000 - 2005", "2007 - 201A", "2025 - 206E"]
LENGTHS = (1, 16, 32)


def run(command, work):
    return subprocess.run(command, cwd=work, capture_output=True, text=True)


def check_records(work, name, length, failures):
    with open(os.path.join(work, name)) as f:
        records = f.read().splitlines()
    for record in records:
        if record.startswith("S1") and (int(record[2:4], 16) - 3) > length:
            failures.append("%s: record longer than %d bytes: %s" % (name, length, record))
        if record != record.upper():
            failures.append("%s: lower-case hex: %s" % (name, record))
    info = run(["srec_info", name], work)
    if info.returncode != 0:
        failures.append("srec_info rejects %s: %s" % (name, info.stderr.strip()))
        return
    text = info.stdout
    if 'Header: "%s"' % name not in text:
        failures.append("%s: header is not the file name:\n%s" % (name, text))
    if "Execution Start Address: 00002000" not in text:
        failures.append("%s: entry address is not $2000:\n%s" % (name, text))
    ranges = re.findall(r"([0-9A-F]{4} - [0-9A-F]{4})", text)
    if ranges != DATA_RANGES:
        failures.append("%s: data ranges %s, expected %s" % (name, ranges, DATA_RANGES))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    if not (shutil.which("srec_info") and shutil.which("srec_cmp")):
        print("srecord tools not installed; skipping")
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for length in LENGTHS:
            name = "len%d.s19" % length
            result = run([sys.argv[1], "--srec-len", str(length), "-o", name, "-b", "image.bin", FIXTURE], work)
            if result.returncode != 0:
                raise SystemExit("hc11-asm failed:\n" + result.stderr)
            check_records(work, name, length, failures)
            if run(["srec_cmp", name, "len1.s19"], work).returncode != 0:
                failures.append("srec_cmp: %s and len1.s19 differ" % name)
        binary = run(["srec_cmp", "len16.s19", "-fill", "0xFF", "0x2000", "0x206F",
                      "image.bin", "-binary", "-offset", "0x2000"], work)
        if binary.returncode != 0:
            failures.append("srec_cmp: records and binary differ: " + binary.stderr.strip())
    for failure in failures:
        print("FAIL " + failure)
    print("%d record lengths checked, %d failures" % (len(LENGTHS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
