#!/usr/bin/env python3
"""Cross-check of hc11-asm against the GNU assembler for the 68HC11.

GNU's own list of instructions (m68hc11-as --print-opcodes) drives the test: for every
mnemonic and each operand form GNU lists, one or more source lines are written in both
syntaxes, with operands chosen to exercise direct and extended addresses, 8- and 16-bit
immediates, X and Y indexing, short and relaxed branches. Both programs are assembled at
$1000 and their bytes must agree row by row of the hc11-asm listing.

Usage: gnu_crosscheck.py HC11_ASM. Exits 77 (skipped) when the GNU tools are missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
ORIGIN = 0x1000
FILLER_BYTES = 200  # puts FAR_BACK and FAR_FWD out of reach of every short branch
GNU_TOOLS = ("m68hc11-as", "m68hc11-ld", "m68hc11-objcopy")
# GNU-only names: the 68HC12 name of TEST, and compare aliases Motorola does not define.
GNU_ONLY_NAMES = {"bgnd", "cmpd", "cmpx", "cmpy"}
LINKER_SCRIPT = "MEMORY { all (rwx) : ORIGIN = 0, LENGTH = 0x10000 }\n" \
                "SECTIONS { .text 0x%X : { *(.text) } > all }\n" % ORIGIN


def gnu_instruction_forms(work):
    """Maps each GNU mnemonic to its list of operand-form strings."""
    text = subprocess.run(["m68hc11-as", "--print-opcodes"], cwd=work, capture_output=True, text=True).stdout
    forms = {}
    for line in text.splitlines():
        words = line.split(None, 1)
        if words and words[0] not in GNU_ONLY_NAMES:
            forms[words[0]] = re.findall(r"\[([^\]]*)\]", words[1] if len(words) > 1 else "")
    return forms


class Cases:
    """Source lines for both assemblers; each branch case gets labels of its own."""

    def __init__(self):
        self.ours, self.gnu, self.labels = [], [], 0

    def add(self, mnemonic, ours_operand, gnu_operand):
        self.ours.append((" %s %s" % (mnemonic.upper(), ours_operand)).rstrip())
        self.gnu.append((" %s %s" % (mnemonic, gnu_operand)).rstrip())

    def label(self):
        self.labels += 1
        name = "L%d" % self.labels
        self.ours.append(name + ":")
        self.gnu.append(name + ":")
        return name

    def nop(self):
        self.add("nop", "", "")


def add_branch_cases(cases, mnemonic):
    back = cases.label()
    cases.add(mnemonic, back, back)                  # short backward
    forward = "F%d" % cases.labels
    cases.add(mnemonic, forward, forward)            # short forward
    cases.nop()
    cases.ours.append(forward + ":")
    cases.gnu.append(forward + ":")
    cases.add(mnemonic, "FAR_BACK", "FAR_BACK")      # relaxed backward
    cases.add(mnemonic, "FAR_FWD", "FAR_FWD")        # relaxed forward


def add_bit_cases(cases, mnemonic, form, register):
    """BSET/BCLR (mask) and BRSET/BRCLR (mask, target) in one addressing form."""
    target = cases.label() if "<label>" in form else None
    if form.startswith("*"):
        ours = ["$42,$81", "$42 #$81"]
        gnu = "*0x42 #0x81"
    else:
        ours = ["$12,%s,$81" % register, "$12,%s #$81" % register, ",%s,$81" % register]
        gnu = "0x12,%s #0x81" % register.lower()
    for index, operand in enumerate(ours):
        gnu_operand = gnu.replace("0x12", "0") if operand.startswith(",") else gnu
        if target:
            operand, gnu_operand = operand + "," + target, gnu_operand + " " + target
        cases.add(mnemonic, operand, gnu_operand)


def add_form_cases(cases, mnemonic, form, register, has_direct):
    if form == "#<imm8>":
        for ours, gnu in (("#$5A", "#0x5A"), ("#-3", "#-3"), ("#255", "#255")):
            cases.add(mnemonic, ours, gnu)
    elif form == "#<imm16>":
        for ours, gnu in (("#$1234", "#0x1234"), ("#-2", "#-2"), ("#$0FFFF", "#0xFFFF")):
            cases.add(mnemonic, ours, gnu)
    elif form == "*<abs8>":
        cases.add(mnemonic, "$42", "*0x42")
    elif form == "<abs>":
        cases.add(mnemonic, "$1234", "0x1234")
        if not has_direct:
            cases.add(mnemonic, "$42", "0x42")       # no direct form: extended
    elif form == "<imm8>,X":
        cases.add(mnemonic, "$12,%s" % register, "0x12,%s" % register.lower())
        cases.add(mnemonic, ",%s" % register, "0,%s" % register.lower())
        cases.add(mnemonic, "255,%s" % register, "255,%s" % register.lower())
    elif form == "<label>":
        add_branch_cases(cases, mnemonic)
    elif "#<mask>" in form:
        add_bit_cases(cases, mnemonic, form, register)
    else:
        raise SystemExit("unexpected GNU operand form %r of %s" % (form, mnemonic))


def build_cases(forms):
    cases = Cases()
    for mnemonic in sorted(forms):
        if not forms[mnemonic]:
            cases.add(mnemonic, "", "")
        has_direct = any(form.startswith("*") for form in forms[mnemonic])
        indexed_seen = 0
        listed = forms[mnemonic]
        if "<label>" in listed:
            listed = ["<label>"]                     # GNU lists the short and the long branch
        for form in listed:
            register = "X"
            if "<imm8>,X" in form:
                register = "XY"[indexed_seen]        # GNU prints the Y form as X too
                indexed_seen += 1
            add_form_cases(cases, mnemonic, form, register, has_direct)
    return cases


def program_texts(cases):
    ours = [" ORG $%04X" % ORIGIN, "FAR_BACK:", " FCB " + ",".join(["0"] * 20)]
    ours += [" FCB " + ",".join(["0"] * 20)] * (FILLER_BYTES // 20 - 1)
    gnu = [" .text", "FAR_BACK:", " .fill %d,1,0" % FILLER_BYTES]
    ours += cases.ours + ours[2:2 + FILLER_BYTES // 20] + ["FAR_FWD:", " NOP", " END"]
    gnu += cases.gnu + [" .fill %d,1,0" % FILLER_BYTES, "FAR_FWD:", " nop"]
    return "\n".join(ours) + "\n", "\n".join(gnu) + "\n"


def run(command, work):
    result = subprocess.run(command, cwd=work, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("%s failed:\n%s%s" % (command[0], result.stdout, result.stderr))


def assemble_gnu(text, work):
    with open(os.path.join(work, "gnu.s"), "w") as f:
        f.write(text)
    with open(os.path.join(work, "link.ld"), "w") as f:
        f.write(LINKER_SCRIPT)
    run(["m68hc11-as", "-o", "gnu.o", "gnu.s"], work)
    run(["m68hc11-ld", "-T", "link.ld", "-e", "0", "-o", "gnu.elf", "gnu.o"], work)
    run(["m68hc11-objcopy", "-O", "binary", "-j", ".text", "gnu.elf", "gnu.bin"], work)
    with open(os.path.join(work, "gnu.bin"), "rb") as f:
        return f.read()


def assemble_ours(hc11_asm, text, work):
    with open(os.path.join(work, "ours.asm"), "w") as f:
        f.write(text)
    run([hc11_asm, "-o", "ours.s19", "-b", "ours.bin", "-l", "ours.lst", "ours.asm"], work)
    with open(os.path.join(work, "ours.bin"), "rb") as f:
        binary = f.read()
    with open(os.path.join(work, "ours.lst")) as f:
        listing = f.read().splitlines()
    return binary, listing


def listing_rows(listing):
    """(address, bytes, source) of each listing row that carries code."""
    pattern = re.compile(r"^\s*\d+ ([0-9A-F]{4})  ((?:[0-9A-F]{2} )+)\s*\S*  (.*)$")
    for line in listing:
        match = pattern.match(line)
        if match:
            yield int(match.group(1), 16), bytes.fromhex(match.group(2)), match.group(3)


def compare(ours_binary, gnu_binary, listing):
    failures = []
    for address, ours_bytes, source in listing_rows(listing):
        start = address - ORIGIN
        gnu_bytes = gnu_binary[start:start + len(ours_bytes)]
        if ours_bytes != gnu_bytes or ours_binary[start:start + len(ours_bytes)] != ours_bytes:
            failures.append("%04X %-28s ours %s  gnu %s" % (address, source.strip(), ours_bytes.hex(" "),
                                                           gnu_bytes.hex(" ")))
    if len(ours_binary) != len(gnu_binary):
        failures.append("image sizes differ: ours %d, gnu %d bytes" % (len(ours_binary), len(gnu_binary)))
    return failures


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    if not all(shutil.which(tool) for tool in GNU_TOOLS):
        print("GNU 68HC11 binutils not installed; skipping")
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        cases = build_cases(gnu_instruction_forms(work))
        ours_text, gnu_text = program_texts(cases)
        gnu_binary = assemble_gnu(gnu_text, work)
        ours_binary, listing = assemble_ours(sys.argv[1], ours_text, work)
    failures = compare(ours_binary, gnu_binary, listing)
    for failure in failures[:40]:
        print("MISMATCH " + failure)
    print("%d source lines compared, %d mismatches" % (len(cases.ours), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
