#!/usr/bin/env python3
"""Compares the simulator's opcode tables with the GNU 68HC11 binutils.

Every legal table entry is written as an assembly line in its addressing mode and assembled with
m68hc11-as: the emitted bytes must start with the entry's prefix and opcode and be exactly as long
as the decoder says. Then every prefix/opcode pair, legal or not, is disassembled with
m68hc11-objdump: both tools must agree on which pairs are illegal and on each instruction's
length. Exits 77 (skipped) when the tools are not installed.

usage: check_lengths.py PATH/TO/hc11-sim-optable
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

OPERANDS = {
    "inherent": "",
    "imm8": "#0x12",
    "imm16": "#0x1234",
    "direct": "*0x12",
    "extended": "0x1234",
    "indexed-x": "0x12,x",
    "indexed-y": "0x12,y",
    "relative": "{label}",
    "bit-direct": "*0x12 #0x34",
    "bit-indexed-x": "0x12,x #0x34",
    "bit-indexed-y": "0x12,y #0x34",
    "bit-branch-direct": "*0x12 #0x34 {label}",
    "bit-branch-indexed-x": "0x12,x #0x34 {label}",
    "bit-branch-indexed-y": "0x12,y #0x34 {label}",
}


def read_table(optable):
    rows = []
    output = subprocess.run([optable], check=True, capture_output=True, text=True).stdout
    for line in output.split("\n"):
        if line:
            prefix, opcode, mnemonic, mode, length, cycles = line.split()
            rows.append((int(prefix, 16), int(opcode, 16), mnemonic, mode, int(length), int(cycles)))
    return rows


def opcode_bytes(prefix, opcode):
    return bytes([prefix, opcode]) if prefix else bytes([opcode])


def check_with_assembler(rows, work):
    legal = [r for r in rows if r[3] != "illegal"]
    source = []
    for n, (_, _, mnemonic, mode, _, _) in enumerate(legal):
        operand = OPERANDS[mode].format(label=f"I{n}")
        source.append(f"I{n}: {mnemonic.lower()} {operand}")
    source.append(f"I{len(legal)}: nop")
    src, obj, binary = (os.path.join(work, name) for name in ("all.s", "all.o", "all.bin"))
    with open(src, "w") as f:
        f.write("\n".join(source) + "\n")
    subprocess.run(["m68hc11-as", "-o", obj, src], check=True)
    subprocess.run(["m68hc11-objcopy", "-O", "binary", "-j", ".text", obj, binary], check=True)
    symbols = {}
    names = subprocess.run(["m68hc11-nm", obj], check=True, capture_output=True, text=True).stdout
    for line in names.split("\n"):
        parts = line.split()
        if len(parts) == 3 and re.fullmatch(r"I\d+", parts[2]):
            symbols[int(parts[2][1:])] = int(parts[0], 16)
    code = open(binary, "rb").read()
    failures = []
    for n, (prefix, opcode, mnemonic, mode, length, _) in enumerate(legal):
        start, end = symbols[n], symbols[n + 1]
        expected = opcode_bytes(prefix, opcode)
        emitted = code[start:end]
        if end - start != length or not emitted.startswith(expected):
            failures.append(f"{mnemonic} {mode}: table {expected.hex()} length {length}, "
                            f"m68hc11-as emitted {emitted.hex()} ({end - start} bytes)")
    return len(legal), failures


STRIDE = 8  # each probe: prefix/opcode, then NOP ($01) filler that resynchronises the disassembler


def objdump_lengths(work, probes):
    path = os.path.join(work, "probes.bin")
    with open(path, "wb") as f:
        for probe in probes:
            f.write(probe + b"\x01" * (STRIDE - len(probe)))
    text = subprocess.run(["m68hc11-objdump", "-D", "-b", "binary", "-m", "m68hc11", path],
                          check=True, capture_output=True, text=True).stdout
    starts = {}
    current = None
    for line in text.split("\n"):
        match = re.match(r"\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*(\S*)", line)
        if not match:
            continue
        address, byte_text, mnemonic = int(match.group(1), 16), match.group(2), match.group(3)
        count = len(byte_text.split())
        if mnemonic:
            current = address
            starts[address] = [count, mnemonic.startswith(".byte")]
        elif current is not None:
            starts[current][0] += count
    return [starts.get(i * STRIDE) for i in range(len(probes))]


def check_with_disassembler(rows, work):
    probes = [opcode_bytes(prefix, opcode) for prefix, opcode, *_ in rows]
    failures = []
    for row, seen in zip(rows, objdump_lengths(work, probes)):
        prefix, opcode, mnemonic, mode, length, _ = row
        if seen is None:
            failures.append(f"{prefix:02x} {opcode:02x}: no disassembly")
            continue
        their_length, their_illegal = seen
        if their_illegal != (mode == "illegal") or their_length != length:
            failures.append(f"{prefix:02x} {opcode:02x} {mnemonic}: table length {length} "
                            f"({mode}), m68hc11-objdump {their_length}"
                            f"{' (illegal)' if their_illegal else ''}")
    return len(rows), failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tools = ["m68hc11-as", "m68hc11-objcopy", "m68hc11-nm", "m68hc11-objdump"]
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: not installed:", " ".join(missing))
        sys.exit(77)
    rows = read_table(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        assembled, asm_failures = check_with_assembler(rows, work)
        probed, dis_failures = check_with_disassembler(rows, work)
    for failure in asm_failures + dis_failures:
        print("MISMATCH", failure)
    print(f"{assembled} instructions assembled, {probed} opcodes disassembled, "
          f"{len(asm_failures) + len(dis_failures)} mismatches")
    sys.exit(1 if asm_failures or dis_failures else 0)


if __name__ == "__main__":
    main()
