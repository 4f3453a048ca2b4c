#!/usr/bin/env python3
"""Checks of the random test's own parts: the reference evaluator against port logs worked out by
hand from the language rules; the generator (its programs print, parse back and mean the same, and
a profile keeps out what it avoids); the shrinker; the directives of checked program files."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_programs  # noqa: E402
import evaluate  # noqa: E402
import generate  # noqa: E402
import parse_source  # noqa: E402
import run_random  # noqa: E402
import shrink  # noqa: E402
import syntax  # noqa: E402
from meaning import InvalidProgram  # noqa: E402

DECLS = """program t(output);
var b, b2: byte; var c: char; var s: sint; var w: word; var i: integer; var f: boolean;
var ab: array [0..8] of byte; var ai: array [0..8] of integer;
"""


def ports(body, routines=""):
    program = parse_source.parse_program(DECLS + routines + "begin\n" + body + "\nend.\n")
    return evaluate.expected_ports(program)


def b(v):
    return [4096, 1, v]


def w(v):
    return [4096, 2, v]


# (statements, expected port writes), each value computed by hand.
CASES = [
    # A literal acts as a byte next to an 8-bit operand when it fits, else the byte widens.
    ("b := 200; outpw(4096, b + 100); outpw(4096, b + 300)", [w(44), w(500)]),
    ("b := 200; outp(4096, b * 2); outpw(4096, b * 2); outpw(4096, b * 256)", [b(144), w(144), w(51200)]),
    # Operations on two bytes wrap at 8 bits; a byte meeting a word widens first.
    ("b := 250; b2 := 10; outpw(4096, b + b2); w := 10; outpw(4096, b + w)", [w(4), w(260)]),
    # Widening by the source's signedness, truncation to the destination.
    ("s := -1; outpw(4096, s); w := s; outpw(4096, w); i := 300; b := i; outp(4096, b); c := i; outpw(4096, c)",
     [w(65535), w(65535), b(44), w(44)]),
    ("b := 255; i := b; outpw(4096, i); s := b; outpw(4096, s)", [w(255), w(65535)]),
    # A negated literal is a signed integer; literals alone are words.
    ("if -7 < 3 then outp(4096, 1) else outp(4096, 0); if (3 - 5) < 1 then outp(4096, 1) else outp(4096, 0)",
     [b(1), b(0)]),
    ("w := 0; if (w + 1) * -1 >= 0 then outp(4096, 1) else outp(4096, 0); outpw(4096, 3 - 5)", [b(0), w(65534)]),
    # Signed when either operand is signed, of the wider width; correct over the whole range.
    ("i := -1; w := 1; if i < w then outp(4096, 1) else outp(4096, 0); i := -30000; w := 30000; "
     "if i < w then outp(4096, 1) else outp(4096, 0)", [b(1), b(1)]),
    ("w := 65535; b := 1; if w > b then outp(4096, 1) else outp(4096, 0); s := -128; "
     "if s < 127 then outp(4096, 1) else outp(4096, 0)", [b(1), b(1)]),
    # div and mod truncate toward zero when signed.
    ("s := -7; outpw(4096, s div 2); outpw(4096, s mod 2); i := -7; outpw(4096, i div -2); outpw(4096, i mod -2)",
     [w(65533), w(65535), w(3), w(65535)]),
    ("i := -32768; outpw(4096, i div -1); outpw(4096, i mod -1); s := -128; outpw(4096, s div -1)",
     [w(32768), w(0), w(128)]),
    ("w := 65535; outpw(4096, w div 256); outpw(4096, w mod 10); b := 200; outp(4096, b div 7)",
     [w(255), w(5), b(28)]),
    # shr is logical on unsigned and arithmetic on signed values; a shift by 0 changes nothing.
    ("w := 40000; outpw(4096, w shr 1); i := -4; outpw(4096, i shr 1); s := -128; outp(4096, s shr 7)",
     [w(20000), w(65534), b(255)]),
    ("b := 0; outp(4096, 5 shl b); w := 0; outpw(4096, 1 shr w); b := 200; outp(4096, b shr 9)",
     [b(5), w(1), b(0)]),
    ("b := 200; outpw(4096, b shl 1); w := 3; outpw(4096, b shl (w and 7))", [w(144), w(1600)]),
    ("w := 65535; b := 16; outpw(4096, w shl b); i := -8; outpw(4096, i shr b); outpw(4096, i shr 1)",
     [w(0), w(65535), w(65532)]),
    # Bitwise operators and not at the operand's width.
    ("b := 15; outpw(4096, not b); outpw(4096, not 5); s := 0; outpw(4096, not s)", [w(240), w(65530), w(65535)]),
    ("i := -1; b := 240; outpw(4096, i and b); outpw(4096, b xor 255); outpw(4096, b or 256)",
     [w(240), w(15), w(496)]),
    # Conversions.
    ("i := 510; outpw(4096, chr(i)); s := -1; outpw(4096, ord(s)); b := 255; outpw(4096, wrd(b)); "
     "f := 1 < 2; outpw(4096, ord(f))", [w(254), w(65535), w(255), w(1)]),
    # Booleans.
    ("f := (1 < 2) xor (2 < 1); if f then outp(4096, 1); if not f then outp(4096, 2) else outp(4096, 3); "
     "if f = (3 > 4) then outp(4096, 4)", [b(1), b(3)]),
    # Arrays: elements are typed, indices count from 0 whatever the lower bound.
    ("ab[3] := 300; ai[7] := -2; outp(4096, ab[3]); outpw(4096, ai[7]); ai[ab[3] and 7] := ab[3]; outpw(4096, ai[4])",
     [b(44), w(65534), w(44)]),
    # Loops.
    ("b := 0; w := 0; while b < 4 do begin w := w + b; b := b + 1 end; outpw(4096, w); "
     "repeat b := b - 1 until b = 0; outp(4096, b)", [w(6), b(0)]),
]

ROUTINES = """function half(x: integer): sint;
begin
  half := x div 2;
  half := half - 1
end;
procedure show(v: byte; u: word);
  var b: integer;
begin
  b := -1;
  outp(4096, v);
  outpw(4096, u);
  outpw(4096, b)
end;
"""

ROUTINE_CASES = [
    # Arguments convert to the parameter types, results to the result type; locals shadow globals.
    ("show(300, -1); b := 9; s := half(-300); outpw(4096, s); outp(4096, b)",
     [b(44), w(65535), w(65535), w(105), b(9)]),
]

# Calls as operands, evaluated left to right with everything else: bump adds 1 to w and writes
# the new value to port 4097; next reads a port. The input values are 5, 7, 300 and 9.
SIDE_EFFECT_ROUTINES = """function bump: word;
begin
  w := w + 1;
  outp(4097, w);
  bump := w
end;
function next(k: byte): byte;
begin
  next := inp(4100) + k
end;
"""

SIDE_EFFECT_CASES = [
    ("w := 10; outpw(4096, w + bump); outpw(4096, bump + w)",
     [[4097, 1, 11], w(21), [4097, 1, 12], w(24)]),
    ("w := 1; outpw(4096, bump * 10 + bump); ab[bump and 7] := 4; outp(4096, ab[4])",
     [[4097, 1, 2], [4097, 1, 3], w(23), [4097, 1, 4], b(4)]),
    # next(1) - inp(4101) is a byte subtraction: 6 - 7 wraps to 255.
    ("outpw(4096, next(1) - inp(4101)); outpw(4096, next(next(0) and 0))", [w(255), w(9)]),
    ("if true and not false then outp(4096, $41); outpw(4096, 'A' + $ff); f := false; "
     "outp(4096, ord(f = (1 > 2)))", [b(65), w(320), b(1)]),
]


class HandWorkedMeaning(unittest.TestCase):
    def test_expressions_and_statements(self):
        for body, expected in CASES:
            with self.subTest(body=body):
                self.assertEqual(ports(body), expected)

    def test_byte_wraps(self):
        self.assertEqual(ports("b := 0; b2 := 1; outpw(4096, b - 1); outpw(4096, -b2)"), [w(255), w(255)])

    def test_routines(self):
        for body, expected in ROUTINE_CASES:
            with self.subTest(body=body):
                self.assertEqual(ports(body, ROUTINES), expected)

    def test_calls_and_port_reads_in_source_order(self):
        for body, expected in SIDE_EFFECT_CASES:
            with self.subTest(body=body):
                program = parse_source.parse_program(
                    "# input: 5,7,300,9\n" + DECLS + SIDE_EFFECT_ROUTINES + "begin\n" + body + "\nend.\n")
                self.assertEqual(evaluate.expected_ports(program), expected)

    def test_declared_true_hides_the_constant(self):
        self.assertEqual(ports("outp(4096, ord(true)); hide", "procedure hide;\n  var true: byte;\n"
                               "begin\n  true := 7;\n  outp(4096, true)\nend;\n"), [b(1), b(7)])

    def test_programs_without_meaning(self):
        for body in ("outp(4096, b)", "b := 0; outp(4096, 7 div b)", "ab[9] := 1",
                     "outp(4096, ab[8])", "b := 1; while b > 0 do b := 1", "f := 3"):
            with self.subTest(body=body):
                with self.assertRaises(InvalidProgram):
                    ports(body)

    def test_elements_past_the_end_reach_the_next_array(self):
        decls = "program t(output);\nvar a: array [0..8] of word; var a2: array [0..8] of word; var b: byte;\n"
        for body, expected in (("a2[2] := 7; outpw(4096, a[11])", [w(7)]),
                               ("a[12] := 9; outpw(4096, a2[3]); a2[3] := 4; outpw(4096, a[12])", [w(9), w(4)]),
                               ("a2[9] := 1", None), ("a[18] := 1", None)):
            with self.subTest(body=body):
                program = parse_source.parse_program(decls + "begin\n" + body + "\nend.\n")
                if expected is None:
                    with self.assertRaises(InvalidProgram):
                        evaluate.expected_ports(program)
                else:
                    self.assertEqual(evaluate.expected_ports(program), expected)


REAL_DECLS = DECLS + "var r, q: real;\n"


def real_ports(body, inputs=()):
    program = parse_source.parse_program(REAL_DECLS + "begin\n" + body + "\nend.\n")
    program["inputs"] = list(inputs)
    return evaluate.expected_ports(program)


# (statements, input values, expected port writes) of reals and port reads, computed by hand: a
# real is 16.16 fixed point, written by outpw as its integer part and, times 256 twice, its
# fraction.
REAL_CASES = [
    ("r := 7 / 2; outpw(4096, r); outpw(4096, r * 256)", (), [w(3), w(896)]),
    # -102.625 * 0.2 ($00003333) rounds down to $FFEB79AE.
    ("r := -821 / 8; q := 1 / 5; r := q * r; outpw(4096, r); outpw(4096, r * 256 * 256)", (),
     [w(65515), w(31150)]),
    # A quotient truncates toward zero: -1.75 / 3 is -$00009555 = $FFFF6AAB.
    ("i := -7; r := i / 4 / 3; outpw(4096, r); outpw(4096, r * 256 * 256)", (), [w(65535), w(27307)]),
    # A quotient keeps its fraction when an integer operand follows it.
    ("c := 1; b := 1; r := c / 4 / b; outpw(4096, r * 256)", (), [w(64)]),
    # A word above 32767 becomes a negative real; a real stored into a byte keeps the low byte of
    # its integer part.
    ("w := 40000; r := w / 1; if r < 0 then outp(4096, 1); r := 1000 / 3; b := r; outp(4096, b)", (),
     [b(1), b(77)]),
    # Port reads take the input values in the order of evaluation; inp takes the low byte.
    ("i := -inp(4096) + inp(4097); outpw(4096, i)", (1, 2), [w(1)]),
    ("w := inpw(4096); outpw(4096, w); outp(4096, inp(4096))", (0x1234, 0x1234), [w(0x1234), b(0x34)]),
]


class HandWorkedReals(unittest.TestCase):
    def test_reals_and_port_reads(self):
        for body, inputs, expected in REAL_CASES:
            with self.subTest(body=body):
                self.assertEqual(real_ports(body, inputs), expected)

    def test_programs_without_meaning(self):
        # A read that -O drops (x * 0, x mod 1), no input left, a zero or too small divisor, div of
        # a real.
        for body in ("w := inp(4096) * 0", "w := 0 * inp(4096)", "w := inp(4096) mod 1",
                     "outp(4096, inp(4096)); outp(4096, inp(4096))", "b := 0; r := 1 / b",
                     "r := 1 / 256; r := 30000 / r", "r := 1 / 2; w := r div 2"):
            with self.subTest(body=body):
                with self.assertRaises(InvalidProgram):
                    real_ports(body, (5,))

    def test_programs_cover_reals_and_port_reads(self):
        text = "".join(syntax.format_program(generate.generate_program(s)) for s in range(1, 41))
        for word in (": real", " / ", " * ", "inp(", "inpw(", "# input: "):
            with self.subTest(word=word):
                self.assertIn(word, text)

    def test_profile_keeps_reals_and_port_reads_out(self):
        profile = generate.make_profile(["byte", "word", "boolean"], ["port-reads"])
        text = "".join(syntax.format_program(generate.generate_program(s, profile)) for s in range(1, 11))
        self.assertNotRegex(text, r"\binpw?\(|: real\b| / ")


class GeneratedPrograms(unittest.TestCase):
    def test_print_parse_evaluate_agree(self):
        for seed in range(1, 41):
            with self.subTest(seed=seed):
                program = generate.generate_program(seed)
                text = syntax.format_program(program)
                reparsed = parse_source.parse_program(text)
                self.assertEqual(syntax.format_program(reparsed), text)
                self.assertEqual(evaluate.expected_ports(reparsed), evaluate.expected_ports(program))

    def test_programs_use_calls_ports_and_literal_forms_everywhere(self):
        found = set()
        for seed in range(1, 101):
            program = generate.generate_program(seed)
            for node in evaluate.walk([program["body"]] + [r["body"] for r in program["routines"]]):
                found |= features_of(node)
        for feature in ("call as operand of +", "call as operand of *", "call as operand of <",
                        "call as operand of and", "call in an index", "call in a call's arguments",
                        "inp", "inpw", "hex", "char", "true or false"):
            with self.subTest(feature=feature):
                self.assertIn(feature, found)

    def test_seed_names_one_program(self):
        self.assertEqual(syntax.format_program(generate.generate_program(7)),
                         syntax.format_program(generate.generate_program(7)))

    def test_programs_cover_the_language(self):
        text = "".join(syntax.format_program(generate.generate_program(s)) for s in range(1, 61))
        for word in (" div ", " mod ", " shl ", " shr ", " xor ", " and ", " or ", "not ", "chr(", "ord(",
                     "wrd(", "while ", "repeat", "if ", "function ", "procedure ", ": sint", ": char",
                     ": integer", ": boolean", "array [0..300]", "outpw(", "outp(", "_asm "):
            with self.subTest(word=word):
                self.assertIn(word, text)

    def test_programs_hold_tail_calls_and_quick_exits(self):
        """Routines whose last statement calls themselves, and recursive functions whose body
        starts with a test whose quick path needs no local."""
        text = "".join(syntax.format_program(generate.generate_program(s)) for s in range(1, 81))
        self.assertRegex(text, r"(fn\d+) := \1\(qn - 1")
        self.assertRegex(text, r"\n *(p\d+)\(qn - 1")
        self.assertRegex(text, r"if \(?qn (<|<=|=) \d\)? then\n *begin\n *fn\d+ :=")


    def test_main_body_expressions_fit_the_registers(self):
        """What the main body assigns needs at most MAX_REGISTERS expression registers (seed
        11701989 once divided by a call whose real argument held a real division, which the
        compiler rejects as too complex)."""
        for seed in (11701989,) + tuple(range(1, 21)):
            program = generate.generate_program(seed)
            scalars = [(d[0], d[1]) for d in program["vars"] if d[2] is None]
            arrays = [(d[0], d[1]) for d in program["vars"] if d[2] is not None]
            ctx = generate.Context(scalars + [(c[0], "word") for c in program["consts"]], [], arrays,
                                   [], program["routines"])
            for node in evaluate.walk(program["body"]):
                if node[0] == "assign":
                    with self.subTest(seed=seed, target=node[1]):
                        self.assertLessEqual(generate.registers_needed(node[2], ctx), generate.MAX_REGISTERS)


class Profiles(unittest.TestCase):
    def test_avoided_features_stay_out(self):
        profile = generate.make_profile(["word", "boolean"], ["negated-literals", "large-literals",
                                                              "zero-shifts", "conversions", "result-reads"])
        for seed in range(1, 21):
            with self.subTest(seed=seed):
                program = generate.generate_program(seed, profile)
                text = syntax.format_program(program)
                self.assertNotRegex(text, r"[(\s,\[]-\d")
                self.assertNotRegex(text, r"\b(chr|ord|wrd)\(|\bsh[lr] (0\b|\()|: (byte|char|sint|integer)\b")
                self.assertTrue(all(v[1] <= 32767 for v in literals(program)))

    def test_unknown_feature_is_refused(self):
        with self.assertRaises(ValueError):
            generate.make_profile(avoid=["no-such-feature"])


def holds_call(e):
    return any(n[0] == "call" for n in evaluate.walk(e))


def features_of(node):
    """The features of test_programs_use_calls_ports_and_literal_forms_everywhere in one node."""
    found = set()
    if node[0] == "bin" and any(side[0] == "call" for side in node[2:]):
        found.add("call as operand of " + {"<": "<", "*": "*", "and": "and"}.get(node[1], "+"))
    if node[0] == "elem" and holds_call(node[2]):
        found.add("call in an index")
    if node[0] == "call" and isinstance(node[2], list) and any(holds_call(a) for a in node[2]):
        found.add("call in a call's arguments")
    if node[0] == "inp":
        found.add(node[1])
    if node[0] == "num" and len(node) == 3:
        found.add(node[2])
    if node[0] == "var" and node[1] in evaluate.BOOLEAN_NAMES:
        found.add("true or false")
    return found


def literals(node):
    if isinstance(node, list):
        if len(node) in (2, 3) and node[0] == "num":
            yield node
        for child in node:
            yield from literals(child)
    elif isinstance(node, dict):
        for child in node.values():
            yield from literals(child)


class Shrinking(unittest.TestCase):
    def test_keeps_the_failure_and_drops_the_rest(self):
        for seed in (3, 11, 25):
            with self.subTest(seed=seed):
                program = generate.generate_program(seed)
                before = syntax.format_program(program)
                target = evaluate.expected_ports(program)[-1]

                def fails(candidate):
                    try:
                        return target in evaluate.expected_ports(candidate, 5000)
                    except InvalidProgram:
                        return False
                minimal = shrink.shrink(program, fails)
                self.assertTrue(fails(minimal))
                self.assertLessEqual(len(syntax.format_program(minimal).splitlines()), 20)
                self.assertEqual(syntax.format_program(program), before)


class ProgramFileDirectives(unittest.TestCase):
    def test_expect_and_known_lines(self):
        text = "# expect: w1 b255\n# expect: 4097:w-3 b300\n# known: a fault\nprogram p(output);\n"
        self.assertEqual(check_programs.directives(text),
                         ([[4096, 2, 1], [4096, 1, 255], [4097, 2, 65533], [4096, 1, 44]], "a fault"))


class SourceLineModes(unittest.TestCase):
    def test_code_must_equal_the_base_mode_without_the_comments(self):
        base = " LDD #1\n STD AX\n"
        cases = [
            ("* 3: x := 1;\n" + base, "agree", "agree"),
            (" LDD #1\n* 4: y := 2\n STD AX\n", "agree", "agree"),
            ("* 3: x := 1;\n LDD #2\n STD AX\n", "agree", "code differs from opt"),
            ("*3: x := 1;\n" + base, "agree", "code differs from opt"),
            (base, "wrong output", "wrong output"),
        ]
        for asm, plain, want in cases:
            results = {"opt": {"asm": base}, "opt-L": {"asm": asm}}
            self.assertEqual(run_random.source_line_verdict(results, "opt-L", plain), want, asm)
        self.assertIn(("opt-L", ["-O", "-L"]), run_random.MODES)


class OutputFolder(unittest.TestCase):
    def test_a_second_run_on_the_same_folder_stops_before_clearing_it(self):
        with tempfile.TemporaryDirectory() as out:
            case = os.path.join(out, "seed-7")
            os.makedirs(case)
            held = run_random.lock_out_folder(out)
            self.assertIsNotNone(held)
            try:
                status = run_random.main(["--tav11", "/bin/false", "--sim", "/bin/false",
                                          "--count", "1", "--out", out])
            finally:
                held.close()
            self.assertEqual(status, 2)
            self.assertTrue(os.path.isdir(case))
            again = run_random.lock_out_folder(out)
            self.assertIsNotNone(again)
            again.close()


if __name__ == "__main__":
    unittest.main()
