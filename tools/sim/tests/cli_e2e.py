#!/usr/bin/env python3
"""End-to-end tests of the hc11-sim command.

Writes small machine-code programs as S-record files (checksums computed here, independently of
the simulator), runs hc11-sim on them and checks the report, the JSON object and the exit status
of every stop condition. One program is also built with the GNU m68hc11 binutils when they are
installed, and assembly source is run directly when hc11-sim was built with the assembler.

usage: cli_e2e.py PATH/TO/hc11-sim [--with-assembler]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SIM = None
WITH_ASSEMBLER = False
ENTRY = 0xC000


def srec_line(kind, address, data=b""):
    body = bytes([len(data) + 3]) + address.to_bytes(2, "big") + data
    checksum = ~sum(body) & 0xFF
    return f"S{kind}{body.hex().upper()}{checksum:02X}\n"


def srecords(code, entry=ENTRY, with_entry=True):
    text = srec_line("0", 0, b"e2e")
    for offset in range(0, len(code), 16):
        text += srec_line("1", entry + offset, bytes(code[offset:offset + 16]))
    return text + (srec_line("9", entry) if with_entry else "")


class SimTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.work)

    def write(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def sim(self, path, *options):
        return subprocess.run([SIM, "--ports", *options, path], capture_output=True, text=True, timeout=60)

    def run_json(self, code, *options, expect_exit=0, **srec_options):
        path = self.write("prog.s19", srecords(code, **srec_options))
        result = self.sim(path, "--json", *options)
        self.assertEqual(result.returncode, expect_exit, result.stderr)
        return json.loads(result.stdout)


# LDAA #42; LDY #$1000; STAA 0,Y; LDD #$1234; STD 2,Y; RTS
PORT_WRITER = [0x86, 42, 0x18, 0xCE, 0x10, 0x00, 0x18, 0xA7, 0x00, 0xCC, 0x12, 0x34,
               0x18, 0xED, 0x02, 0x39]
# LDY #$1000; LDD 0,Y; ADDD 0,Y; STD 0,Y; RTS
ADDER = [0x18, 0xCE, 0x10, 0x00, 0x18, 0xEC, 0x00, 0x18, 0xE3, 0x00, 0x18, 0xED, 0x00, 0x39]


class RunsToTheSentinel(SimTest):
    def test_json_report(self):
        report = self.run_json(PORT_WRITER)
        self.assertEqual(report["status"], "ok")
        self.assertEqual(report["ports"], [[4096, 1, 42], [4098, 2, 0x1234]])
        self.assertEqual(report["cycles"], 2 + 4 + 5 + 3 + 6 + 5)
        self.assertEqual(report["instructions"], 6)
        self.assertEqual(report["code_bytes"], 16)

    def test_human_report(self):
        result = self.sim(self.write("p.s19", srecords(PORT_WRITER)))
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[:2], ["OUT $1000 = 42 (1)", "OUT $1002 = 4660 (2)"])
        self.assertTrue(lines[2].startswith("status: ok"), lines)
        self.assertIn("cycles: 25", lines)
        self.assertIn("instructions: 6", lines)
        self.assertIn("code bytes: 16", lines)

    def test_entry_defaults_to_first_record_without_s9(self):
        report = self.run_json(PORT_WRITER, entry=0xE000, with_entry=False)
        self.assertEqual(report["status"], "ok")
        self.assertEqual(report["ports"][0], [4096, 1, 42])

    def test_stack_pointer_option(self):
        tsx_stx = [0x30, 0xFF, 0x10, 0x00, 0x39]  # TSX; STX $1000; RTS
        self.assertEqual(self.run_json(tsx_stx)["ports"], [[4096, 2, 0x7FFE]])
        self.assertEqual(self.run_json(tsx_stx, "--sp", "6000")["ports"], [[4096, 2, 0x5FFF]])

    def test_reset_starts_at_the_reset_vector(self):
        # $C000: LDAA #1; STAA $1000; RTS   $C010: LDS #$00EF; LDAA #2; STAA $1000; WAI
        code = [0x86, 1, 0xB7, 0x10, 0x00, 0x39] + [0x01] * 10
        code += [0x8E, 0x00, 0xEF, 0x86, 2, 0xB7, 0x10, 0x00, 0x3E]
        text = srecords(code) + srec_line("1", 0xFFFE, bytes([0xC0, 0x10]))
        path = self.write("boot.s19", text.replace(srec_line("9", ENTRY), "") + srec_line("9", ENTRY))
        from_entry = json.loads(self.sim(path, "--json").stdout)
        self.assertEqual((from_entry["status"], from_entry["ports"]), ("ok", [[4096, 1, 1]]))
        from_reset = json.loads(self.sim(path, "--json", "--reset").stdout)
        self.assertEqual((from_reset["status"], from_reset["ports"]), ("halt", [[4096, 1, 2]]))
        self.assertEqual(from_reset["registers"]["sp"], 0xEF)

    def test_dump_range(self):
        # LDD #$0102; STD $0100; RTS
        report = self.run_json([0xCC, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x39], "--dump", "00FF-0102")
        self.assertEqual(report["memory"], {"start": 255, "bytes": [0, 1, 2, 0]})

    def test_trace_goes_to_stderr(self):
        path = self.write("p.s19", srecords(PORT_WRITER))
        result = self.sim(path, "--json", "--trace")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(json.loads(result.stdout)["instructions"], 6)
        trace = result.stderr.splitlines()
        self.assertEqual(len(trace), 6)
        self.assertIn("LDAA #$2A", trace[0])
        self.assertIn("STD $02,Y", trace[4])


class Ports(SimTest):
    def test_inputs_from_list_and_file(self):
        self.assertEqual(self.run_json(ADDER, "--input", "3,4")["ports"], [[4096, 2, 7]])
        path = self.write("in.txt", "  3\n0x10 \n")
        self.assertEqual(self.run_json(ADDER, "--input-file", path)["ports"], [[4096, 2, 19]])

    def test_register_block_by_default_with_serial_text(self):
        # LDAA #$08; STAA $102D (TE); LDAA #'A'; STAA $102F (SCDR); RTS
        path = self.write("sci.s19", srecords([0x86, 0x08, 0xB7, 0x10, 0x2D, 0x86, 0x41,
                                               0xB7, 0x10, 0x2F, 0x39]))
        text = subprocess.run([SIM, path], capture_output=True, text=True, timeout=60)
        self.assertTrue(text.stdout.startswith("A\nstatus: ok"), text.stdout)
        report = json.loads(subprocess.run([SIM, "--json", path], capture_output=True, text=True,
                                           timeout=60).stdout)
        self.assertEqual((report["serial"], report["ports"]), ("A", []))
        windows = json.loads(subprocess.run([SIM, "--json", "--ports", path], capture_output=True,
                                            text=True, timeout=60).stdout)
        self.assertNotIn("serial", windows)
        self.assertEqual(windows["ports"], [[4141, 1, 8], [4143, 1, 65]])

    def test_custom_windows(self):
        # LDAA $3000; STAA $2000; STAA $1000; RTS
        code = [0xB6, 0x30, 0x00, 0xB7, 0x20, 0x00, 0xB7, 0x10, 0x00, 0x39]
        report = self.run_json(code, "--in-ports", "3000-3000", "--out-ports", "2000-20FF",
                               "--input", "0x55")
        self.assertEqual(report["ports"], [[8192, 1, 0x55]])


class StopStatuses(SimTest):
    def test_each_stop_has_its_status_and_exit_code(self):
        cases = [
            ([0x01, 0x41], [], "illegal", 3, ENTRY + 1),
            ([0x3F], [], "halt", 4, ENTRY),
            ([0xCF], [], "halt", 4, ENTRY),
            ([0x20, 0xFE], ["--max-steps", "1000"], "timeout", 5, ENTRY),
            (ADDER, ["--input", "3"], "input", 6, ENTRY + 7),
        ]
        for code, options, status, exit_code, pc in cases:
            with self.subTest(status=status, code=code):
                report = self.run_json(code, *options, expect_exit=exit_code)
                self.assertEqual(report["status"], status)
                self.assertEqual(report["pc"], pc)
                self.assertTrue(report["message"])

    def test_timeout_counts(self):
        report = self.run_json([0x20, 0xFE], "--max-steps", "1000", expect_exit=5)
        self.assertEqual((report["instructions"], report["cycles"]), (1000, 3000))

    def test_input_exhausted_keeps_earlier_output(self):
        # LDAA #1; STAA $1000; LDAA $1000; RTS with no input
        report = self.run_json([0x86, 1, 0xB7, 0x10, 0x00, 0xB6, 0x10, 0x00, 0x39], expect_exit=6)
        self.assertEqual(report["ports"], [[4096, 1, 1]])
        self.assertEqual(report["instructions"], 2)


class Errors(SimTest):
    def test_bad_checksum_is_a_file_error(self):
        text = srecords(PORT_WRITER).replace("S113C000", "S113C001", 1)
        result = self.sim(self.write("bad.s19", text))
        self.assertEqual(result.returncode, 1)
        self.assertIn("line 2: checksum mismatch", result.stderr)
        self.assertEqual(result.stdout, "")

    def test_missing_file_and_usage(self):
        self.assertEqual(self.sim(os.path.join(self.work, "none.s19")).returncode, 1)
        result = subprocess.run([SIM, "--bogus", "x.s19"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("unknown option --bogus", result.stderr)
        self.assertIn("usage:", result.stderr)
        result = subprocess.run([SIM, "--help"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        self.assertIn("6 input exhausted", result.stdout)


@unittest.skipUnless(shutil.which("m68hc11-as") and shutil.which("m68hc11-ld")
                     and shutil.which("m68hc11-objcopy"), "GNU m68hc11 binutils not installed")
class GnuBuiltProgram(SimTest):
    def test_runs_a_program_linked_and_converted_by_binutils(self):
        source = self.write("sum.s", """
            .globl start
        start:  clra
                ldab #10
        loop:   aba
                decb
                bne loop
                staa 0x1000
                rts
        """)
        obj, elf, s19 = (os.path.join(self.work, n) for n in ("sum.o", "sum.elf", "sum.s19"))
        subprocess.run(["m68hc11-as", "-o", obj, source], check=True)
        subprocess.run(["m68hc11-ld", "-Ttext", "0xD000", "-e", "start", "-o", elf, obj], check=True)
        subprocess.run(["m68hc11-objcopy", "-O", "srec", elf, s19], check=True)
        result = self.sim(s19, "--json")
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["ports"], [[4096, 1, 55]])
        self.assertEqual(report["code_bytes"], 11)
        self.assertEqual(report["instructions"], 2 + 30 + 2)


class AssemblySource(SimTest):
    def setUp(self):
        super().setUp()
        if not WITH_ASSEMBLER:
            self.skipTest("hc11-sim built without the assembler")

    def test_runs_assembly_directly(self):
        path = self.write("prog.asm", "        ORG $C000\nSTART   LDAA #42\n        STAA $1000\n"
                                      "        RTS\n        END START\n")
        result = self.sim(path, "--json")
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual((report["status"], report["ports"]), ("ok", [[4096, 1, 42]]))
        self.assertEqual(report["code_bytes"], 6)

    def test_assembly_error(self):
        path = self.write("bad.asm", "        ORG $C000\n        FROB #1\n")
        result = self.sim(path, "--json")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(json.loads(result.stdout)["status"], "asm-error")
        self.assertIn("bad.asm:2", result.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SIM = sys.argv[1]
    WITH_ASSEMBLER = "--with-assembler" in sys.argv[2:]
    unittest.main(argv=[sys.argv[0], "-v"])
