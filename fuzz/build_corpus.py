#!/usr/bin/env python3
"""Builds the seed corpora of the three fuzz targets from the repository.

  build_corpus.py --out DIR [--tav11 PATH] [--asm PATH]

writes DIR/compile, DIR/asm and DIR/sim (existing files are kept, so a
corpus grown by earlier runs stays):
  compile  every Pascal source of the tests and examples (golden cases,
           execution programs and units, examples), each twice: after a
           switch byte 0 (no -O) and 1 (-O), the format fuzz_compile reads,
           and those with an interrupt routine once more after 9 (-O -D:0000);
           and the short programs among the first of hostile_gen.py
  asm      the assembler's fixtures, the expected outputs of the golden
           cases and, with --tav11, the compiler's output for every source
  sim      with --tav11 and --asm, the binary of every source that compiles
           and assembles (origin $2000, where fuzz_sim loads its input), plus
           a few hand-made images
Every seed is named by the SHA-1 of its bytes, as libFuzzer names its own.
"""

import argparse
import glob
import hashlib
import os
import subprocess
import sys
import tempfile

import hostile_gen

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_PATTERNS = ["tests/golden/cases/*/source.pas", "tests/exec/programs/*.pas",
                   "tests/exec/units/*.pas", "examples/*.pas"]
ASM_PATTERNS = ["tools/asm/tests/*.asm", "tools/asm/tests/*.A11",
                "tests/golden/cases/*/expected.asm"]
SWITCH_BYTES = [b"\x00", b"\x01", b"\x10"]
FIRMWARE_SWITCH_BYTE = b"\x09"
# Hand-made images: RTS; a loop of LDAA/DECA/BNE then RTS; a port read and write.
SIM_IMAGES = [bytes([0x39]), bytes([0x86, 0x05, 0x4A, 0x26, 0xFD, 0x39]),
              bytes([0xB6, 0x10, 0x00, 0xB7, 0x10, 0x01, 0x39])]
TIMEOUT_SECONDS = 20
HOSTILE_PROGRAMS = 300      # generated with seed 1; those short enough become seeds
HOSTILE_SEED_BYTES = 4000   # the fuzzers run with -max_len=4096


def repo_files(patterns):
    found = []
    for pattern in patterns:
        found.extend(sorted(glob.glob(os.path.join(REPO, pattern))))
    return found


def read(path):
    with open(path, "rb") as handle:
        return handle.read()


def add_seed(folder, data):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, hashlib.sha1(data).hexdigest())
    if not os.path.exists(path):
        with open(path, "wb") as handle:
            handle.write(data)
        return 1
    return 0


def compile_source(tav11, source, work):
    """The compiler's output for one source, or None when it wrote none."""
    out_path = os.path.join(work, "out.asm")
    if os.path.exists(out_path):
        os.remove(out_path)
    subprocess.run([tav11, source, out_path], cwd=work, stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=TIMEOUT_SECONDS)
    return read(out_path) if os.path.exists(out_path) else None


def assemble_binary(assembler, asm_text, work):
    """The binary image of an assembly text, or None when it does not assemble."""
    asm_path = os.path.join(work, "prog.asm")
    bin_path = os.path.join(work, "prog.bin")
    with open(asm_path, "wb") as handle:
        handle.write(asm_text)
    if os.path.exists(bin_path):
        os.remove(bin_path)
    proc = subprocess.run([assembler, "-o", os.path.join(work, "prog.s19"), "-b", bin_path,
                           asm_path], cwd=work, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=TIMEOUT_SECONDS)
    if proc.returncode != 0 or not os.path.exists(bin_path):
        return None
    return read(bin_path)


def build(out, tav11, assembler):
    counts = {"compile": 0, "asm": 0, "sim": 0}
    sources = repo_files(SOURCE_PATTERNS)
    for source in sources:
        for switch in SWITCH_BYTES:
            counts["compile"] += add_seed(os.path.join(out, "compile"), switch + read(source))
        if b"\ninterrupt " in read(source):
            counts["compile"] += add_seed(os.path.join(out, "compile"), FIRMWARE_SWITCH_BYTE + read(source))
    for index in range(HOSTILE_PROGRAMS):
        _, text, _, _ = hostile_gen.generate(1, index)
        data = text.encode("latin-1")
        if len(data) <= HOSTILE_SEED_BYTES:
            switch = SWITCH_BYTES[index % len(SWITCH_BYTES)]
            counts["compile"] += add_seed(os.path.join(out, "compile"), switch + data)
    for path in repo_files(ASM_PATTERNS):
        counts["asm"] += add_seed(os.path.join(out, "asm"), read(path))
    for image in SIM_IMAGES:
        counts["sim"] += add_seed(os.path.join(out, "sim"), image)
    if tav11:
        with tempfile.TemporaryDirectory(prefix="corpus-") as work:
            for source in sources:
                output = compile_source(tav11, source, work)
                if output is None:
                    continue
                counts["asm"] += add_seed(os.path.join(out, "asm"), output)
                binary = assemble_binary(assembler, output, work) if assembler else None
                if binary:
                    counts["sim"] += add_seed(os.path.join(out, "sim"), binary)
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--tav11")
    parser.add_argument("--asm")
    args = parser.parse_args()
    tav11 = os.path.abspath(args.tav11) if args.tav11 else None
    assembler = os.path.abspath(args.asm) if args.asm else None
    counts = build(args.out, tav11, assembler)
    for target in sorted(counts):
        sys.stdout.write("%s: %d new seeds in %s\n" % (target, counts[target],
                                                       os.path.join(args.out, target)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
