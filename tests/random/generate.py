#!/usr/bin/env python3
"""Seeded generator of well-typed tav11 programs whose port writes show what they computed.

A program declares globals of every type, a few arrays and constants, and procedures and
functions (some nested, some recursive) with parameters, locals and now and then a local array
large enough to push the frame beyond 255 bytes. Its main body first sets every global, then runs
random statements: assignments of expressions over every operator, each followed by an outp (8-bit
value) or outpw (16-bit value) of the result, element assignments, if/while/repeat, calls as
statements, as whole right sides, as conditions, as port values and as arguments of other calls.

What keeps the programs meaningful by construction:
- every variable is set before it is read (globals first thing in the main body, locals first thing
  in their routine), and a function sets its result before anything else;
- loops run on counters that no other statement writes: the main body uses global counters, a
  routine only its own local counters, so a call inside a loop cannot disturb it;
- divisors are non-zero literals or "(e or 1)", shift counts literals 0..15 or "(u and 7)" of an
  unsigned u, array indices literals 0..7 or "(e and 7)" (arrays are declared [0..8]);
- an expression needs at most MAX_REGISTERS of the compiler's expression registers;
- routines call only routines declared before them; a recursive function counts a depth
  parameter down from a literal 0..3 and nothing else writes that parameter.
Some shapes come from random streams of their own, so that adding them left the other programs
of a seed as they were: elements reached past the end of the array declared before theirs, _asm
lines that clobber registers and cells, an interrupt routine that is never enabled.
A profile (make_profile) narrows what programs contain, to look past faults already known.
The program is then run by the evaluator; a program it rejects (too long a run) is replaced by the
next attempt of the same seed, so a seed always names the same program.

Usage: generate.py [--types T,...] [--avoid F,...] SEED   prints the program of that seed.
"""
import json
import random
import sys

import evaluate
import meaning
from meaning import BOOL, InvalidProgram

TYPE_LETTERS = {"byte": "b", "char": "c", "sint": "s", "word": "w", "integer": "i", "boolean": "f",
                "real": "r"}
NUMERIC_TYPES = meaning.NUMERIC_NAMES
COUNTER_TYPES = ("byte", "sint", "word", "integer")
ARRAY_TYPES = ("byte", "char", "sint", "word", "integer", "boolean", "real")
ARRAY_BOUNDS = [0, 8]
ARRAY_LENGTH = 8
PORT = 4096
MAX_REGISTERS = 5
BOUNDARY_LITERALS = (0, 1, 2, 3, 7, 8, 15, 16, 100, 127, 128, 129, 200, 254, 255, 256, 257, 1000,
                     4095, 4096, 32767, 32768, 32769, 40000, 65534, 65535)
BINARY_WEIGHTS = {"+": 3, "-": 3, "*": 2, "div": 1.5, "mod": 1.5, "and": 1, "or": 1, "xor": 1,
                  "shl": 1, "shr": 1.5}
STATEMENT_WEIGHTS = {"assign": 30, "element": 10, "output": 8, "if": 12, "while": 6, "repeat": 5,
                     "interplay": 6, "count": 4,
                     "procedure": 10, "function": 12, "block": 3, "real": 10, "neighbours": 6}
MAX_ATTEMPTS = 50
WALK_CHANCE = 0.06           # a statement that may be a loop is an array walk
BOUND_WALK_CHANCE = 0.05     # ... or a walk up to a constant bound
ACCUMULATE_CHANCE = 0.05     # a statement that may be a loop accumulates into one variable
REAL_WEIGHTS = {"/": 3, "*": 3, "+": 2, "-": 2}
MAX_RECURSION = 3
DEPTH_PARAMETER = "qn"
RECURSION_LOCAL = "lr"
ALL_TYPES = tuple(TYPE_LETTERS)
BOOLEAN_CONSTANTS = ("true", "false")
CALL_LEAF_CHANCE = 0.12      # a leaf of an expression is a function call
MAX_CALL_NESTING = 2         # calls inside the arguments of calls inside arguments
PORT_READ_CHANCE = 0.06      # a numeric leaf is inp or inpw
INPUT_COUNT = 120            # values the port reads of a program may take
HEX_CHANCE = 0.15
ZERO_TEST_CHANCE = 0.25      # a comparison compares a value or its masked bits with 0
COPY_CHANCE = 0.2            # an element statement copies an element of its own array
CHAIN_CHANCE = 0.3           # an if statement becomes a chain of tests of one variable
SHARED_TAIL_CHANCE = 0.15    # both arms of an if end with the same statements
FACTOR_CHANCE = 0.3          # a product or quotient takes a constant factor of a chosen shape
CHAR_CHANCE = 0.3            # of the literals from 32 to 126
FLAG_LOOP_CHANCE = 0.06      # a statement that may be a loop is a loop its entry decides
PAST_END_CHANCE = 0.05       # a statement reaches an array through the one declared before it
INTERRUPT_CHANCE = 0.15      # a program declares an interrupt routine (that it never enables)
INTERRUPT_VECTORS = (0xFFF0, 0xFFE6, 0xFFE8, 0xFFEE)
ASM_PROGRAM_CHANCE = 0.2     # a program holds _asm lines
ASM_LINE_CHANCE = 0.15       # ... in each of its statement lists
# _asm lines that change only what an _asm line may change under -O2 (A, B, D, Y and the cells from
# AX up): no statement sees them, but every register and cell the code kept is stale after them.
ASM_LINES = ("NOP", "LDD #23130", "LDY #4660", "CLRB", "LDAA #255", "CLRA", "STD CX", "LDD #0",
             "STAB R2EH+1", "LDAB #1", "STD AX")


# Features a profile can leave out of the programs.
AVOIDABLE = {
    "negated-literals": "no minus applied to a number",
    "large-literals": "literals stay below 32768",
    "zero-shifts": "no shift by 0 (literal shift counts 1..15, none held in variables)",
    "variable-shifts": "shift counts are literals only",
    "conversions": "no chr, ord or wrd",
    "result-reads": "a function never reads its own result",
    "operand-calls": "function calls only as whole expressions (right sides, conditions, arguments)",
    "port-reads": "no inp or inpw",
    "literal-forms": "literals in decimal only (no hexadecimal or character literals)",
}


def make_profile(types=ALL_TYPES, avoid=()):
    """What programs may contain: the declared types, and the features not to avoid.
    Narrowing the profile steers the programs away from faults already known."""
    numeric = [t for t in NUMERIC_TYPES if t in types]
    if not numeric:
        raise ValueError("a profile needs at least one integer type")
    unknown = set(avoid) - set(AVOIDABLE)
    if unknown:
        raise ValueError("unknown features to avoid: " + ", ".join(sorted(unknown)))
    return {"types": [t for t in ALL_TYPES if t in types], "numeric": numeric,
            "counters": [t for t in COUNTER_TYPES if t in types] or numeric,
            "arrays": [t for t in ARRAY_TYPES if t in types], "avoid": set(avoid)}


DEFAULT_PROFILE = make_profile()


def registers_needed(e, ctx=None):
    """Expression registers the compiler's stack discipline needs for e (left operand first).
    With the context that types the names, a real counts two registers, and an operation with
    a real operand or result holds two reals at once."""
    kind = e[0]
    span = 2 if is_real(e, ctx) else 1
    if kind in ("num", "var"):
        return span
    if kind == "elem":
        return max(span, 1 + registers_needed(e[2], ctx))
    if kind in ("neg", "not", "plus", "paren"):
        return registers_needed(e[1], ctx)
    if kind == "conv":
        return registers_needed(e[2], ctx)
    if kind == "bin":
        # An operand of a real operation is widened to a real where it stands.
        real_operation = is_real_operation(e, ctx)
        left_span = 2 if real_operation or is_real(e[2], ctx) else 1
        right_need = max(registers_needed(e[3], ctx), 2 if real_operation else 1)
        need = max(registers_needed(e[2], ctx), left_span, left_span + right_need)
        return max(need, 4) if real_operation else need
    if kind == "call":
        return max([span] + [i + max(registers_needed(a, ctx), 2 * is_real_parameter(e, i, ctx))
                             for i, a in enumerate(e[2])])
    if kind == "inp":
        return registers_needed(e[2], ctx)
    raise ValueError(kind)


def is_real(e, ctx):
    """Whether e, typed by ctx, is a real (False without a context, or for a procedure call)."""
    if ctx is None:
        return False
    if e[0] == "call":
        routine = next((r for r in ctx.routines if r["name"] == e[1]), None)
        if routine is None or routine["result"] is None:
            return False
    return static_type(e, ctx)[0] == meaning.REAL


def is_real_operation(e, ctx):
    """Whether the binary e works on reals: a `/`, or an operation with a real operand."""
    if ctx is None:
        return False
    return e[1] == "/" or is_real(e[2], ctx) or is_real(e[3], ctx)


def is_real_parameter(call, i, ctx):
    """Whether argument i of the call goes to a real parameter (which widens it in place)."""
    if ctx is None:
        return False
    routine = next((r for r in ctx.routines if r["name"] == call[1]), None)
    return routine is not None and i < len(routine["params"]) and routine["params"][i][1] == "real"


def static_type(e, ctx):
    """(type, literal value) of an expression in ctx, by the rules of meaning.py."""
    kind = e[0]
    if kind == "num":
        return meaning.LIT, e[1]
    if kind == "var" and e[1] in evaluate.BOOLEAN_NAMES and e[1] in ctx.builtins:
        return BOOL, 0
    if kind == "var":
        return meaning.DECLARED_TYPES[ctx.type_of(e[1])], 0
    if kind == "inp":
        return (meaning.U8 if e[1] == "inp" else meaning.U16), 0
    if kind == "elem":
        return meaning.DECLARED_TYPES[dict(ctx.arrays)[e[1]]], 0
    if kind in ("paren", "plus"):
        return static_type(e[1], ctx)
    if kind == "neg":
        t, _ = static_type(e[1], ctx)
        return meaning.negate(t, 0, t == meaning.LIT)[0], 0
    if kind == "not":
        return meaning.complement(static_type(e[1], ctx)[0], 0)[0], 0
    if kind == "conv":
        return meaning.conversion(e[1], static_type(e[2], ctx)[0], 0)[0], 0
    if kind == "call":
        return meaning.DECLARED_TYPES[ctx.routine(e[1])["result"]], 0
    lt, lv = static_type(e[2], ctx)
    rt, rv = static_type(e[3], ctx)
    if e[1] in meaning.COMPARISON_OPS or lt == BOOL:
        return BOOL, 0
    if e[1] == "/" or meaning.REAL in (lt, rt):
        return meaning.REAL, 0
    return meaning.operation_type(lt, lv, rt, rv), 0


class Context:
    """What the statements being generated may use: names by type, counters, routines."""

    def __init__(self, readable, writable, arrays, counters, callable_routines, function=None):
        self.readable = readable            # [(name, type_name)] scalars that may be read
        self.writable = writable            # [(name, type_name)] scalars that may be assigned
        self.arrays = arrays                # [(name, element type_name)]
        self.free_counters = counters       # [(name, type_name)] counters no enclosing loop uses
        self.routines = callable_routines   # routine dicts callable from here
        self.function = function            # the function whose result may be assigned
        self.builtins = BOOLEAN_CONSTANTS   # true and false where no declaration hides them
        self.walks = []                     # [(counter, lowest, highest offset)] of enclosing walks

    def type_of(self, name):
        return dict(self.readable + self.writable)[name]

    def routine(self, name):
        return next(r for r in self.routines if r["name"] == name)

    def with_counter_taken(self, counter):
        taken = Context(self.readable, self.writable, self.arrays,
                        [c for c in self.free_counters if c != counter], self.routines, self.function)
        taken.builtins = self.builtins
        taken.walks = self.walks
        return taken


class Generator:
    def __init__(self, seed, profile=DEFAULT_PROFILE):
        self.rng = random.Random(seed)
        # Constant factors draw from a stream of their own, so that the rest of a seed's
        # program stays as it was before they were added.
        self.factor_rng = random.Random("factors:%s" % seed)
        self.tail_rng = random.Random("tails:%s" % seed)
        self.profile = profile
        self.routine_number = 0
        self.call_nesting = 0     # argument lists being generated around the current expression
        self.droppable = 0        # inside an operand that -O may drop (x * 0, x mod 1)
        self.walk_rng = random.Random("walk:%s" % seed)  # whether a statement is an array walk
        self.port_rng = random.Random("ports:%s" % seed)  # a port named by a constant
        self.in_place_rng = random.Random("in-place:%s" % seed)  # a variable changed where it lies
        self.step_test_rng = random.Random("step-test:%s" % seed)  # a word stepped, then tested
        self.port_constant = None                         # [name, address] once declared
        self.bound_rng = random.Random("bound:%s" % seed)  # ... a walk up to a constant bound
        self.flag_rng = random.Random("flags:%s" % seed)  # whether it is a flag or bound loop
        self.accumulate_rng = random.Random("accumulate:%s" % seed)  # ... an accumulating loop
        self.limit_rng = random.Random("limit:%s" % seed)  # a leaf that fits the registers
        self.past_rng = random.Random("past:%s" % seed)  # elements past an array's end
        self.adjacent_arrays = []  # [(first, second, element type)] declared one after the other
        self.asm_rng = random.Random("asm:%s" % seed)  # _asm lines among the statements
        self.interrupt_rng = random.Random("interrupt:%s" % seed)  # an interrupt routine

    def allows(self, feature):
        return feature not in self.profile["avoid"]

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, items):
        return self.rng.choice(items)

    def weighted(self, weights):
        names = list(weights)
        return self.rng.choices(names, [weights[n] for n in names])[0]

    # Literals and leaves -----------------------------------------------------------------------

    def literal_value(self):
        r = self.rng.random()
        if r < 0.3:
            return self.rng.randint(0, 9)
        if r < 0.5:
            return self.rng.randint(10, 300)
        limit = 65535 if self.allows("large-literals") else 32767
        if r < 0.8:
            return self.pick([v for v in BOUNDARY_LITERALS if v <= limit])
        return self.rng.randint(0, limit)

    def number(self, value):
        """A literal of value, now and then written in hexadecimal or as a character literal."""
        if not self.allows("literal-forms"):
            return ["num", value]
        if 32 <= value <= 126 and self.chance(CHAR_CHANCE):
            return ["num", value, "char"]
        if self.chance(HEX_CHANCE):
            return ["num", value, "hex"]
        return ["num", value]

    def literal(self):
        value = self.literal_value()
        if self.chance(0.12) and self.allows("negated-literals"):
            return ["neg", self.number(min(value, 40000))]
        return self.number(value)

    # Calls and port reads as operands ----------------------------------------------------------

    def call_leaf(self, ctx, accepts):
        """Now and then a call of a function whose result type `accepts`, or None."""
        if not self.allows("operand-calls") or self.call_nesting >= MAX_CALL_NESTING:
            return None
        functions = [r for r in ctx.routines if r["kind"] == "function" and accepts(r["result"])]
        if not functions or not self.chance(CALL_LEAF_CHANCE):
            return None
        f = self.pick(functions)
        return ["call", f["name"], self.arguments(f, ctx)]

    def port_read(self):
        """inp or inpw of a port of the input window, None where -O could drop the read."""
        if not self.allows("port-reads") or self.droppable:
            return None
        return ["inp", self.pick(("inp", "inpw")), self.number(PORT + self.rng.randint(0, 255))]

    def input_values(self):
        return [self.literal_value() for _ in range(INPUT_COUNT)] if self.allows("port-reads") else []

    def numeric_names(self, ctx):
        return [n for n, t in ctx.readable if t not in ("boolean", "real")]

    def numeric_leaf(self, ctx, depth):
        call = self.call_leaf(ctx, lambda result: result not in ("boolean", "real"))
        if call is not None:
            return call
        port = self.port_read() if self.chance(PORT_READ_CHANCE) else None
        if port is not None:
            return port
        arrays = [a for a in ctx.arrays if a[1] not in ("boolean", "real")]
        r = self.rng.random()
        names = self.numeric_names(ctx)
        if r < 0.25 or not names:
            return self.literal()
        if r < 0.4 and arrays:
            return ["elem", self.pick(arrays)[0], self.index(ctx, depth)]
        return ["var", self.pick(names)]

    def index(self, ctx, depth):
        if ctx.walks and self.chance(0.6):
            return self.walk_index(ctx)
        if depth <= 0 or self.chance(0.5):
            return self.number(self.rng.randint(0, ARRAY_LENGTH - 1))
        if self.chance(0.3):
            return self.offset_index(ctx, depth)
        return ["bin", "and", self.numeric(ctx, depth - 1), self.number(ARRAY_LENGTH - 1)]

    def offset_index(self, ctx, depth):
        """An index that is a sum or difference with a literal, in bounds: (e and 3) + k for k
        in 0..5, or ((e and 3) or 4) - k for k in 0..4."""
        masked = ["paren", ["bin", "and", self.numeric(ctx, depth - 1), ["num", 3]]]
        if self.chance(0.5):
            return ["bin", "+", masked, ["num", self.rng.randint(0, 5)]]
        return ["bin", "-", ["paren", ["bin", "or", masked, ["num", 4]]], ["num", self.rng.randint(0, 4)]]

    def unsigned_leaf(self, ctx):
        call = self.call_leaf(ctx, lambda result: result in ("byte", "char", "word"))
        if call is not None:
            return call
        names = [n for n, t in ctx.readable if t in ("byte", "char", "word")]
        if not names:
            return ["num", self.rng.randint(0, 15)]
        return ["var", self.pick(names)]

    # Numeric expressions -----------------------------------------------------------------------

    def numeric(self, ctx, depth):
        for _ in range(10):
            e = self.numeric_once(ctx, depth)
            if registers_needed(e, ctx) <= MAX_REGISTERS:
                return e
        return self.literal()

    def numeric_once(self, ctx, depth):
        if depth <= 0 or self.chance(0.2):
            return self.numeric_leaf(ctx, depth)
        r = self.rng.random()
        if r < 0.7:
            return self.binary(ctx, depth)
        if r < 0.85:
            kind = self.weighted({"neg": 2, "not": 1, "plus": 0.3})
            operand = self.numeric(ctx, depth - 1)
            if kind == "neg" and operand[0] == "num" and not self.allows("negated-literals"):
                return operand
            return [kind, operand]
        if r < 0.93 and self.allows("conversions"):
            operand = self.boolean(ctx, depth - 1) if self.chance(0.1) else self.numeric(ctx, depth - 1)
            return ["conv", self.pick(("chr", "ord", "wrd")), operand]
        inner = self.numeric(ctx, depth - 1)
        return inner if inner[0] == "num" else ["paren", inner]

    def binary(self, ctx, depth):
        op = self.weighted(BINARY_WEIGHTS)
        # -O turns x * 0 and x mod 1 into 0 without reading the ports in x.
        self.droppable += op in ("*", "mod")
        left = self.numeric(ctx, depth - 1)
        if op == "mod":
            self.droppable -= 1
        if op in ("div", "mod"):
            return ["bin", op, left, self.divisor(ctx, depth)]
        if op in ("shl", "shr"):
            return ["bin", op, left, self.shift_count(ctx)]
        right = self.numeric(ctx, depth - 1)
        self.droppable -= op == "*"
        if op == "*" and self.factor_rng.random() < FACTOR_CHANCE:
            return self.constant_product(left, right)
        return ["bin", op, left, right]

    def divisor(self, ctx, depth):
        if self.factor_rng.random() < FACTOR_CHANCE:
            return self.constant_factor()
        if self.chance(0.5):
            value = self.literal_value() or 1
            negated = self.chance(0.15) and self.allows("negated-literals")
            return ["neg", self.number(value)] if negated else self.number(value)
        return ["paren", ["bin", "or", self.numeric(ctx, depth - 2), ["num", 1]]]

    def constant_factor(self):
        """A multiplier or divisor of a shape that products and quotients by a constant treat
        on their own: a power of two, a multiple of 256, a byte, a word with two or three set
        bits, or any word; 255 now and then (its remainder is a digit sum)."""
        rng = self.factor_rng
        limit = 65535 if self.allows("large-literals") else 32767
        kind = rng.randrange(5)
        if kind == 0:
            value = 1 << rng.randint(0, 15)
        elif kind == 1:
            value = rng.randint(1, 255) << 8
        elif kind == 2:
            value = 255 if rng.random() < 0.2 else rng.randint(2, 255)  # 255: a digit sum
        elif kind == 3:
            value = sum(1 << b for b in rng.sample(range(16), rng.randint(2, 3)))
        else:
            value = rng.randint(257, 65535)
        value = min(value, limit) or 1
        if self.allows("literal-forms") and rng.random() < HEX_CHANCE:
            return ["num", value, "hex"]
        return ["num", value]

    def constant_product(self, left, right):
        """left * k or k * left for a constant factor k (the other operand is dropped)."""
        rng = self.factor_rng
        operand = left if rng.random() < 0.5 else right
        factor = self.constant_factor()
        return ["bin", "*", operand, factor] if rng.random() < 0.7 else ["bin", "*", factor, operand]

    def shift_count(self, ctx):
        fixed_only = not (self.allows("variable-shifts") and self.allows("zero-shifts"))
        if self.chance(0.6) or fixed_only:
            return ["num", self.rng.randint(0 if self.allows("zero-shifts") else 1, meaning.MAX_SHIFT)]
        return ["paren", ["bin", "and", self.unsigned_leaf(ctx), ["num", self.pick((7, 15))]]]

    # Boolean expressions -----------------------------------------------------------------------

    def boolean(self, ctx, depth):
        for _ in range(10):
            e = self.boolean_once(ctx, depth)
            if registers_needed(e, ctx) <= MAX_REGISTERS:
                return e
        return self.comparison(ctx, 0)

    def boolean_once(self, ctx, depth):
        names = [n for n, t in ctx.readable if t == "boolean"]
        arrays = [a for a in ctx.arrays if a[1] == "boolean"]
        if depth <= 0 or self.chance(0.25):
            call = self.call_leaf(ctx, lambda result: result == "boolean")
            if call is not None:
                return call
            if ctx.builtins and self.chance(0.1):
                return ["var", self.pick(ctx.builtins)]
            r = self.rng.random()
            if r < 0.4 and names:
                return ["var", self.pick(names)]
            if r < 0.5 and arrays:
                return ["elem", self.pick(arrays)[0], self.index(ctx, depth)]
            return self.comparison(ctx, depth)
        r = self.rng.random()
        if r < 0.45:
            return self.comparison(ctx, depth)
        if r < 0.75:
            op = self.pick(("and", "or", "xor"))
            return ["bin", op, self.boolean(ctx, depth - 1), self.boolean(ctx, depth - 1)]
        if r < 0.9:
            return ["not", self.boolean(ctx, depth - 1)]
        if r < 0.95:
            return ["paren", self.boolean(ctx, depth - 1)]
        return ["bin", self.pick(("=", "<>")), self.boolean(ctx, depth - 1), self.boolean(ctx, depth - 1)]

    def comparison(self, ctx, depth):
        op = self.pick(meaning.COMPARISON_OPS)
        sub = max(depth - 1, 0)
        left, right = self.numeric(ctx, sub), self.numeric(ctx, sub)
        zero_test = self.factor_rng.random() < ZERO_TEST_CHANCE
        if zero_test and not has_call(left) and not has_call(right):  # calls keep their operators
            return self.zero_comparison(op, left)
        return ["bin", op, left, right]

    def zero_comparison(self, op, value):
        """value op 0 or 0 op value, now and then of a bit mask of value (the sign bit of a
        byte or a word, one or more low bits)."""
        rng = self.factor_rng
        if rng.random() < 0.4:
            limit = 65535 if self.allows("large-literals") else 32767
            mask = rng.choice([m for m in (128, 32768, 1, 255, 256, 65280, 16384) if m <= limit])
            value = ["paren", ["bin", "and", value, ["num", mask]]]
        zero = ["num", 0]
        return ["bin", op, value, zero] if rng.random() < 0.7 else ["bin", op, zero, value]

    def value_for(self, type_name, ctx, depth):
        if type_name == "boolean":
            return self.boolean(ctx, depth)
        if type_name == "real":
            return self.real_value(ctx, depth)
        return self.numeric(ctx, depth)

    # Statements --------------------------------------------------------------------------------

    def output_of(self, e, t):
        """Statements that write the value of e (of meaning type t) to the port."""
        if t == BOOL:
            if self.chance(0.5) or not self.allows("conversions"):
                return [["if", e, ["outp", ["num", PORT], ["num", 1]], ["outp", ["num", PORT], ["num", 0]]]]
            return [["outp", ["num", PORT], ["conv", "chr", e]]]
        if t == meaning.REAL:
            return self.output_real(e)
        port = PORT if self.chance(0.9) else PORT + self.rng.randint(1, 255)
        width = meaning.concrete(t)[0]
        return [["outp" if width == 8 else "outpw", self.port_operand(port), e]]

    def port_operand(self, port):
        """The port address as a number, or now and then as the declared port constant (which
        the program never assigns, so -O2 may read it as its number)."""
        if self.port_constant is not None and self.port_rng.random() < 0.4:
            return ["var", self.port_constant[0]]
        return ["num", port]

    def declare_port_constant(self, consts):
        """Half the programs name a port by a constant, declared after the others so that
        expressions never read it."""
        if self.port_rng.random() < 0.5:
            offset = 0 if self.port_rng.random() < 0.7 else self.port_rng.randint(1, 255)
            self.port_constant = ["cport", PORT + offset]
            consts.append(list(self.port_constant))

    def output_variable(self, name, type_name):
        return self.output_of(["var", name], meaning.DECLARED_TYPES[type_name])

    def statements(self, ctx, count, depth):
        result = []
        for _ in range(count):
            result += self.statement(ctx, depth)
        return result

    def statement(self, ctx, depth):
        """One statement, with the output statements that show its effect."""
        weights = dict(STATEMENT_WEIGHTS)
        if depth <= 0:
            for kind in ("if", "while", "repeat", "block", "count"):
                weights[kind] = 0
        if not ctx.free_counters:
            weights["while"] = weights["repeat"] = weights["count"] = 0
        if self.walk_chosen(ctx, depth):
            return self.statement_walk(ctx, depth)
        if self.in_place_chosen(ctx):
            return self.statement_in_place(ctx)
        if self.step_test_chosen(ctx):
            return self.statement_step_test(ctx)
        if self.bound_walk_chosen(ctx, depth):
            return self.statement_bound_walk(ctx, depth)
        if self.decided_loop_chosen(ctx, depth):
            return self.statement_decided_loop(ctx, depth)
        if self.accumulate_chosen(ctx, depth):
            return self.statement_accumulate(ctx, depth)
        if self.past_end_chosen(ctx):
            return self.statement_past_end(ctx)
        if not any(r["kind"] == "procedure" for r in ctx.routines):
            weights["procedure"] = 0
        if not any(r["kind"] == "function" for r in ctx.routines):
            weights["function"] = 0
        if weights["function"] == 0 or not self.allows("operand-calls"):
            weights["interplay"] = 0
        if not ctx.arrays:
            weights["element"] = 0
        if not ctx.writable:  # a loop's variable may be the only scalar in sight
            weights["assign"] = 0
        if "real" not in self.profile["types"]:
            weights["real"] = 0
        kind = self.weighted(weights)
        # Each kind of statement has its method statement_<kind>.
        return getattr(self, "statement_" + kind)(ctx, depth)

    def statement_assign(self, ctx, depth):
        if ctx.function is not None and self.chance(0.1):
            f = ctx.function
            return [["assign", f["name"], self.value_for(f["result"], ctx, self.rng.randint(0, 3))]]
        name, type_name = self.pick(ctx.writable)
        if type_name == "boolean":
            value = self.boolean(ctx, self.rng.randint(0, 3))
        elif type_name == "real":
            value = self.real_value(ctx, self.rng.randint(0, 3))
        else:
            value = self.numeric(ctx, self.rng.randint(0, 4))
        return [["assign", name, value]] + self.output_variable(name, type_name)

    def statement_element(self, ctx, depth):
        name, type_name = self.pick(ctx.arrays)
        if self.factor_rng.random() < COPY_CHANCE:
            copy = self.element_copy(ctx, name, type_name)
            if copy is not None:
                return copy
        index = self.index(ctx, 2)
        value = self.value_for(type_name, ctx, self.rng.randint(0, 3))
        element = ["elem", name, index]
        return [["assign_elem", name, index, value]] + self.output_of(element, meaning.DECLARED_TYPES[type_name])

    def element_copy(self, ctx, name, type_name):
        """v := (e and 3) [+ 4]; a[v + c] := a[v + d] (or v - c, v - d): an element copied
        within its array at constant distances from a word variable, in bounds."""
        rng = self.factor_rng
        words = [n for n, t in ctx.writable if t in ("word", "integer")]
        if not words:
            return None
        v = rng.choice(words)
        down = rng.random() < 0.5
        base = ["paren", ["bin", "and", self.numeric(ctx, 1), ["num", 3]]]
        if down:
            base = ["bin", "+", base, ["num", 4]]

        def index():
            return ["bin", "-" if down else "+", ["var", v], ["num", rng.randint(0, 4)]]
        target = index()
        element = ["elem", name, target]
        return ([["assign", v, base], ["assign_elem", name, target, ["elem", name, index()]]] +
                self.output_of(element, meaning.DECLARED_TYPES[type_name]))

    def statement_output(self, ctx, depth):
        if self.chance(0.15):
            e = self.boolean(ctx, 2)
            return self.output_of(e, BOOL)
        e = self.numeric(ctx, self.rng.randint(0, 4))
        return self.output_of(e, static_type(e, ctx)[0])

    def statement_if(self, ctx, depth):
        cond = self.boolean(ctx, self.rng.randint(0, 3))
        then_part = self.compound(ctx, depth - 1)
        else_part = self.compound(ctx, depth - 1) if self.chance(0.5) else None
        if else_part is not None and self.tail_rng.random() < SHARED_TAIL_CHANCE:
            # the same statements at the end of both arms, kept once by -O2
            tail = self.statement(ctx, 0)
            then_part = ["block", self.statement_list(then_part) + tail]
            else_part = ["block", self.statement_list(else_part) + tail]
        if self.factor_rng.random() < CHAIN_CHANCE:
            return self.test_chain(ctx, then_part, else_part)
        return [["if", cond, then_part, else_part]]

    def test_chain(self, ctx, then_part, else_part):
        """if v = c1 then S1 else if v op c2 then (v written out) else S2: tests of one variable
        one after the other, as a state machine makes them."""
        rng = self.factor_rng
        names = [(n, t) for n, t in ctx.readable if t not in ("boolean", "real")]
        if not names:
            return [["if", ["bin", "=", ["num", 0], ["num", 0]], then_part, else_part]]
        name, type_name = rng.choice(names)
        first, second = rng.sample((0, 1, 2, 3, 7, 255, 256, 1000), 2)
        shown = ["block", self.output_of(["var", name], meaning.DECLARED_TYPES[type_name])]
        op = rng.choice(("=", "=", "<>", "<", ">="))
        inner = ["if", ["bin", op, ["var", name], ["num", second]], shown, else_part]
        return [["if", ["bin", "=", ["var", name], ["num", first]], then_part, inner]]

    def statement_list(self, part):
        return part[1] if part[0] == "block" else [part]

    def compound(self, ctx, depth):
        body = self.statements(ctx, self.rng.randint(1, 3), depth)
        if len(body) == 1 and self.chance(0.6):
            return body[0]
        return ["block", body]

    def statement_block(self, ctx, depth):
        return [["block", self.statements(ctx, self.rng.randint(1, 3), depth - 1)]]

    # Loops -------------------------------------------------------------------------------------

    def loop_parts(self, ctx):
        """A counter, its start, the step statement, and the context of the loop body."""
        counter = self.pick(ctx.free_counters)
        name, type_name = counter
        count = self.rng.randint(1, 4)
        signed = type_name in ("sint", "integer")
        negative = signed and self.chance(0.4) and self.allows("negated-literals")
        start = self.rng.randint(-3, 0) if negative else 0
        return counter, start, start + count, ctx.with_counter_taken(counter)

    def counter_literal(self, value):
        return ["neg", ["num", -value]] if value < 0 else ["num", value]

    def statement_while(self, ctx, depth):
        (name, _), start, limit, inner = self.loop_parts(ctx)
        k = ["var", name]
        if self.chance(0.7):
            init = ["assign", name, self.counter_literal(start)]
            cond = ["bin", self.pick(("<", "<>")), k, self.counter_literal(limit)]
            step = ["assign", name, ["bin", "+", k, ["num", 1]]]
        else:
            init = ["assign", name, self.counter_literal(limit - start)]
            cond = ["bin", self.pick((">", "<>")), k, ["num", 0]]
            step = ["assign", name, ["bin", "-", k, ["num", 1]]]
        if self.chance(0.2):
            cond = ["bin", "and", cond, self.boolean(inner, 1)]
        body = self.statements(inner, self.rng.randint(1, 3), depth - 1) + [step]
        return [init, ["while", cond, ["block", body]]]

    def statement_count(self, ctx, depth):
        """A loop that only counts with its counter: the body neither reads nor assigns it
        except by steps of 1 (one on some path only, now and then), and the count is written
        after the loop."""
        (name, type_name), start, limit, inner = self.loop_parts(ctx)
        hidden = Context([v for v in inner.readable if v[0] != name],
                         [v for v in inner.writable if v[0] != name],
                         inner.arrays, inner.free_counters, inner.routines, inner.function)
        hidden.builtins = inner.builtins
        k = ["var", name]
        step = ["assign", name, ["bin", "+", k, ["num", 1]]]
        limit += self.rng.randint(0, 6)
        body = self.statements(hidden, self.rng.randint(0, 2), depth - 1)
        if self.chance(0.3):
            body.append(["if", self.boolean(hidden, 1), step, None])
        body.append(step)
        if self.chance(0.3):
            loop = ["repeat", body, ["bin", ">=", k, self.counter_literal(limit)]]
        else:
            loop = ["while", ["bin", "<", k, self.counter_literal(limit)], ["block", body]]
        written = self.output_of(k, meaning.DECLARED_TYPES[type_name])
        return [["assign", name, self.counter_literal(start)], loop] + written

    def statement_repeat(self, ctx, depth):
        (name, _), start, limit, inner = self.loop_parts(ctx)
        k = ["var", name]
        init = ["assign", name, self.counter_literal(start)]
        step = ["assign", name, ["bin", "+", k, ["num", 1]]]
        cond = ["bin", self.pick((">=", "=")), k, self.counter_literal(limit)]
        if self.chance(0.2):
            cond = ["bin", "or", cond, self.boolean(inner, 1)]
        body = self.statements(inner, self.rng.randint(1, 3), depth - 1) + [step]
        return [init, ["repeat", body, cond]]

    # Neighbouring elements ---------------------------------------------------------------------

    NEIGHBOUR_ARITHMETIC = ("byte", "sint", "word", "integer")

    def statement_neighbours(self, ctx, depth):
        """Statements on a[k - 1], a[k] and a[k + 1] with k a counter in 1..6: the same element
        addresses computed again and again, with stores through them, stores to other arrays,
        calls, port reads and a change of k on one path in between."""
        arrays = [a for a in ctx.arrays if a[1] != "real"]
        if not arrays or not ctx.free_counters:
            return self.statement_output(ctx, depth)
        counter = self.pick(ctx.free_counters)
        inner = ctx.with_counter_taken(counter)
        k = ["var", counter[0]]
        start = self.rng.randint(1, 4)
        if depth <= 0 or self.chance(0.4):
            return [["assign", counter[0], ["num", start]]] + self.neighbour_group(arrays, k, inner)
        limit = self.rng.randint(start + 1, ARRAY_LENGTH - 2)
        body = self.neighbour_group(arrays, k, inner)
        if self.chance(0.4):
            body.append(["if", self.boolean(inner, 1), ["assign", counter[0], ["bin", "+", k, ["num", 1]]], None])
            body += self.neighbour_group(arrays, k, inner)
        body.append(["assign", counter[0], ["bin", "+", k, ["num", 1]]])
        return [["assign", counter[0], ["num", start]],
                ["while", ["bin", "<", k, ["num", limit]], ["block", body]]]

    def neighbour(self, k, offset):
        if offset == 0:
            return k
        return ["bin", "+" if offset > 0 else "-", k, ["num", abs(offset)]]

    def neighbour_group(self, arrays, k, ctx):
        result = []
        for _ in range(self.rng.randint(2, 4)):
            result += self.neighbour_statement(arrays, k, ctx)
        return result

    def neighbour_statement(self, arrays, k, ctx):
        name, type_name = self.pick(arrays)
        here, there = self.rng.sample((-1, 0, 1), 2)
        element = ["elem", name, self.neighbour(k, there)]
        r = self.rng.random()
        if r < 0.45:
            value = element
            if type_name in self.NEIGHBOUR_ARITHMETIC and self.chance(0.6):
                other = ["elem", name, self.neighbour(k, self.pick((-1, 0, 1)))]
                value = ["bin", self.pick(("+", "-", "xor")), element, other]
            return [["assign_elem", name, self.neighbour(k, here), value]]
        if r < 0.7:
            return self.output_of(element, meaning.DECLARED_TYPES[type_name])
        if r < 0.85:
            # a store through another address between two uses of this one
            other, other_type = self.pick(arrays)
            return [["assign_elem", other, self.neighbour(k, here), self.value_for(other_type, ctx, 1)]]
        return self.statement(ctx, 0)

    # Array walks ---------------------------------------------------------------------------------

    IN_PLACE_TYPES = ("byte", "char", "sint", "word", "integer")

    def in_place_candidates(self, ctx):
        return [(n, t) for n, t in ctx.writable if t in self.IN_PLACE_TYPES]

    def in_place_chosen(self, ctx):
        """Whether the next statement changes a variable by a shift or a step of one and is
        shown only after another assignment (so that nothing reads the value right after its
        store), drawn from a stream of its own."""
        return len(self.in_place_candidates(ctx)) >= 2 and self.in_place_rng.random() < 0.04

    def statement_in_place(self, ctx):
        candidates = self.in_place_candidates(ctx)
        name, type_name = self.in_place_rng.choice(candidates)
        other, other_type = self.in_place_rng.choice([c for c in candidates if c[0] != name])
        op = self.in_place_rng.choice(("shl", "shr", "+", "-"))
        change = ["assign", name, ["bin", op, ["var", name], ["num", 1]]]
        then = ["assign", other, self.value_for(other_type, ctx, 1)]
        return [change, then] + self.output_variable(other, other_type) + \
            self.output_variable(name, type_name)

    def step_test_candidates(self, ctx):
        return [(n, t) for n, t in ctx.writable if t in ("word", "integer")]

    def step_test_chosen(self, ctx):
        """Whether the next statement steps a word by one and then tests it against 0 (-O2
        steps it through X and lets the store's flags stand for the reload's), drawn from a
        stream of its own."""
        return len(self.step_test_candidates(ctx)) >= 2 and self.step_test_rng.random() < 0.04

    def statement_step_test(self, ctx):
        candidates = self.step_test_candidates(ctx)
        name, type_name = self.step_test_rng.choice(candidates)
        other, other_type = self.step_test_rng.choice([c for c in candidates if c[0] != name])
        op = self.step_test_rng.choice(("+", "-"))
        relation = self.step_test_rng.choice(("=", "<>"))
        change = ["assign", name, ["bin", op, ["var", name], ["num", 1]]]
        test = ["if", ["bin", relation, ["var", name], ["num", 0]],
                ["assign", other, ["num", self.step_test_rng.randint(0, 9)]], None]
        return [change, test] + self.output_variable(other, other_type) + \
            self.output_variable(name, type_name)

    def walk_chosen(self, ctx, depth):
        """Whether the next statement is an array walk, drawn from a stream of its own, so that
        a program without walks is the one its seed named before walks existed."""
        if depth <= 0 or not ctx.free_counters or not ctx.arrays:
            return False
        return self.walk_rng.random() < WALK_CHANCE

    def walk_index(self, ctx):
        """k, k + o or k - o of an enclosing walk's counter, where every value it takes in the
        body stays inside the arrays' bounds."""
        name, lowest, highest = self.pick(ctx.walks)
        offset = self.rng.randint(lowest, highest)
        k = ["var", name]
        if offset == 0:
            return k
        return ["bin", "+" if offset > 0 else "-", k, ["num", abs(offset)]]

    def statement_walk(self, ctx, depth):
        """A loop that walks the arrays with its counter as the index: up by 1 or 2 (a while or
        a repeat), or down by 1 or 2; the body reads and stores elements at the counter and next
        to it, may hold calls and other loops, and an up walk may also assign the counter a
        larger value on some path."""
        counter = self.pick(ctx.free_counters)
        name, type_name = counter
        inner = ctx.with_counter_taken(counter)
        k = ["var", name]
        up = self.chance(0.65)
        if up:
            start = self.rng.randint(0, 2)
            limit = self.rng.randint(start + 1, 7)
            inner.walks = ctx.walks + [(name, max(-1, -start), min(2, 9 - limit))]
            step_size = self.pick((1, 1, 2))
        else:
            start = self.rng.randint(4, 8)
            limit = self.rng.randint(0, min(3, start - 1))
            inner.walks = ctx.walks + [(name, max(-2, -(limit + 1)), min(1, 8 - start))]
            step_size = 2 if limit >= 1 and self.chance(0.3) else 1
        body = self.statements(inner, self.rng.randint(1, 3), depth - 1)
        if up and self.chance(0.3):
            bumped = ["bin", "+", ["paren", ["bin", "or", k, ["num", 1]]], ["num", 1]]
            body.append(["if", self.boolean(inner, 1), ["assign", name, bumped], None])
        step = ["assign", name, ["bin", "+" if up else "-", k, ["num", step_size]]]
        body.append(step)
        init = ["assign", name, ["num", start]]
        if up and self.chance(0.35):
            return [init, ["repeat", body, ["bin", ">=", k, ["num", limit]]]]
        cond = ["bin", "<" if up else ">", k, ["num", limit]]
        return [init, ["while", cond, ["block", body]]]

    # Walks up to a constant bound ---------------------------------------------------------------

    def bound_walk_chosen(self, ctx, depth):
        """Whether the next statement walks an array up to a constant bound (a stream of its own)."""
        if depth <= 0 or not ctx.free_counters or not ctx.arrays:
            return False
        return self.bound_rng.random() < BOUND_WALK_CHANCE

    def bound_walk_values(self, op, start, bound, step, is_repeat):
        """The counter's values in the body of the loop (empty when it is not entered)."""
        def going_on(v):
            return v < bound if op == "<" else v <= bound if op == "<=" else v != bound
        values = []
        v = start
        while (is_repeat and not values) or going_on(v):
            values.append(v)
            v += step
        return values

    def bound_walk_body(self, ctx, k, arrays, values):
        """Element stores and reads at the counter (and next to it), now and then a read of the
        counter itself or other statements."""
        lowest = -min(min(values), 1) if values else 0
        highest = min(1, ARRAY_BOUNDS[1] - max(values)) if values else 0
        body = []
        for _ in range(self.rng.randint(1, 3)):
            name, type_name = self.pick(arrays)
            index = self.neighbour(k, self.rng.randint(lowest, highest))
            r = self.rng.random()
            if r < 0.4:
                body.append(["assign_elem", name, index, self.value_for(type_name, ctx, 1)])
            elif r < 0.65:
                body += self.output_of(["elem", name, index], meaning.DECLARED_TYPES[type_name])
            elif r < 0.8:
                other, other_type = self.pick(arrays)
                if other_type == type_name:
                    body.append(["assign_elem", other, k, ["elem", name, index]])
            elif r < 0.88:
                body += self.output_of(k, meaning.DECLARED_TYPES[ctx.type_of(k[1])])
            else:
                body += self.statement(ctx, 0)
        return body

    def statement_bound_walk(self, ctx, depth):
        """A loop whose counter walks the arrays from a literal start up to a literal bound (<, <=
        or <>, by 1 or 2): bounds at the arrays' end and beyond it, steps over an odd bound, starts
        past the bound; the counter is mostly used as the index only, and written out after the
        loop now and then."""
        counter = self.pick(ctx.free_counters)
        name, _ = counter
        inner = ctx.with_counter_taken(counter)
        k = ["var", name]
        step = self.pick((1, 1, 2))
        start = self.rng.randint(0, 3)
        op = self.pick(("<", "<", "<=", "<>"))
        is_repeat = self.chance(0.3)
        last = ARRAY_BOUNDS[1]
        if op == "<":
            bound = self.rng.randint(max(0, start - 2), last + 1)
        elif op == "<=":
            bound = self.rng.randint(max(0, start - 2), last)
        else:
            bound = start + step * self.rng.randint(1 if is_repeat else 0, (last + step - start) // step)
        if is_repeat and op != "<>" and not (start < bound if op == "<" else start <= bound):
            is_repeat = False  # a repeat's body runs once with the start
        values = self.bound_walk_values(op, start, bound, step, is_repeat)
        if values:
            inner.walks = ctx.walks + [(name, -min(min(values), 1), min(1, last - max(values)))]
        body = self.bound_walk_body(inner, k, ctx.arrays, values)
        body.append(["assign", name, ["bin", "+", k, ["num", step]]])
        init = ["assign", name, ["num", start]]
        after = self.output_of(k, meaning.DECLARED_TYPES[ctx.type_of(name)]) if self.chance(0.6) else []
        if is_repeat:
            until = {"<": ">=", "<=": ">", "<>": "="}[op]
            return [init, ["repeat", body, ["bin", until, k, ["num", bound]]]] + after
        return [init, ["while", ["bin", op, k, ["num", bound]], ["block", body]]] + after

    # Loops whose entry decides their first test ------------------------------------------------

    def decided_loop_chosen(self, ctx, depth):
        """Whether the next statement is a flag or bound loop, from a stream of its own."""
        if depth <= 0 or len(ctx.free_counters) < 2:
            return False
        return self.flag_rng.random() < FLAG_LOOP_CHANCE

    def statement_decided_loop(self, ctx, depth):
        """Two counters f and k: a flag loop (while f = c, f cleared on one path of an if at the
        end of the body once k reaches a bound), a count up to a bound that f holds, set once
        before the loop, or a word count that wraps past 65535; f and k written after."""
        rng = self.flag_rng
        flag, count = rng.sample(ctx.free_counters, 2)
        inner = ctx.with_counter_taken(flag).with_counter_taken(count)
        f, k = ["var", flag[0]], ["var", count[0]]
        limit = rng.randint(1, 5)
        body = self.statements(inner, rng.randint(0, 2), depth - 1)
        step = ["assign", count[0], ["bin", "+", k, ["num", 1]]]
        shape = rng.random()
        if shape < 0.45:
            on = rng.choice((1, 3, 100))
            done = ["bin", ">=", k, ["num", limit]]
            if rng.random() < 0.4:
                done = ["bin", "or", done, self.boolean(inner, 1)]
            other = self.statement(inner, 0)[0] if rng.random() < 0.4 else None
            body = body + [step, ["if", done, ["assign", flag[0], ["num", 0]], other]]
            loop = [["assign", flag[0], ["num", on]], ["assign", count[0], ["num", 0]],
                    ["while", ["bin", "=", f, ["num", on]], ["block", body]]]
        elif shape < 0.8 or count[1] != "word" or not self.allows("large-literals"):
            start = rng.randint(0, 2)
            op = rng.choice(("<", "<>", "<="))
            loop = [["assign", flag[0], ["num", start + limit]], ["assign", count[0], ["num", start]]]
            if rng.random() < 0.3:
                loop.append(["repeat", body + [step], ["bin", ">=", k, f]])
            else:
                loop.append(["while", ["bin", op, k, f], ["block", body + [step]]])
        else:
            start = 65535 - rng.randint(0, 3)
            loop = [["assign", flag[0], ["num", 0]], ["assign", count[0], ["num", start]],
                    ["while", ["bin", "<>", k, ["num", rng.randint(0, 1)]], ["block", body + [step]]]]
        return (loop + self.output_of(f, meaning.DECLARED_TYPES[flag[1]]) +
                self.output_of(k, meaning.DECLARED_TYPES[count[1]]))
    # Accumulating loops -------------------------------------------------------------------------

    def accumulate_chosen(self, ctx, depth):
        """Whether the next statement is an accumulating loop, drawn from a stream of its own."""
        if depth <= 0 or not ctx.free_counters:
            return False
        return self.accumulate_rng.random() < ACCUMULATE_CHANCE

    def accumulate_step(self, acc, type_name, ctx):
        """One change of the accumulator from itself: a shift with a conditional xor (a CRC
        bit), an xor, a sum or a shift."""
        v = ["var", acc]
        high = 128 if type_name in ("byte", "sint") else 32768 if self.allows("large-literals") else 16384
        r = self.rng.random()
        if r < 0.4:
            bit = ["bin", "<>", ["paren", ["bin", "and", v, ["num", high]]], ["num", 0]]
            poly = self.pick((4129, 33, 29, 7))
            shifted = ["bin", "xor", ["paren", ["bin", "shl", v, ["num", 1]]], ["num", poly]]
            return ["if", bit, ["assign", acc, shifted], ["assign", acc, ["bin", "shl", v, ["num", 1]]]]
        if r < 0.6:
            return ["assign", acc, ["bin", "xor", v, self.numeric(ctx, 1)]]
        if r < 0.8:
            return ["assign", acc, ["bin", self.pick(("+", "-")), v, ["num", self.pick((1, 3, 255))]]]
        return ["assign", acc, ["bin", self.pick(("shl", "shr")), v, ["num", 1]]]

    def statement_accumulate(self, ctx, depth):
        """A counting loop whose body changes one variable from itself (the shape of checksums
        and accumulators), sometimes with another statement in between: a call, a port read, an
        element store, a read of the variable through an output, or a statement reading it."""
        words = [c for c in ctx.free_counters if c[1] in ("word", "integer")]
        counter = self.pick(words if words and self.chance(0.7) else ctx.free_counters)
        name = counter[0]
        inner = ctx.with_counter_taken(counter)
        hidden = Context([v for v in inner.readable if v[0] != name],
                         [v for v in inner.writable if v[0] != name],
                         inner.arrays, inner.free_counters, inner.routines, inner.function)
        hidden.builtins = inner.builtins
        choices = [v for v in hidden.writable if v[1] in ("byte", "sint", "word", "integer")]
        if not choices:
            return self.statement_output(ctx, depth)
        acc, type_name = self.pick(choices)
        k = ["var", name]
        start = self.rng.randint(0, 2)
        limit = start + self.rng.randint(1, 9)
        body = [self.accumulate_step(acc, type_name, hidden) for _ in range(self.rng.randint(1, 2))]
        if self.chance(0.35):
            body.insert(self.rng.randint(0, len(body)), self.statement(hidden, 0)[0])
        if self.chance(0.15):
            body += self.output_variable(acc, type_name)
        body.append(["assign", name, ["bin", "+", k, ["num", 1]]])
        init = ["assign", acc, self.numeric(hidden, 1)]
        if self.chance(0.3):
            loop = ["repeat", body, ["bin", ">=", k, ["num", limit]]]
        else:
            loop = ["while", ["bin", "<", k, ["num", limit]], ["block", body]]
        return ([init, ["assign", name, ["num", start]], loop] + self.output_variable(acc, type_name) +
                self.output_variable(name, counter[1]))

    # Elements past an array's end ---------------------------------------------------------------

    def past_end_chosen(self, ctx):
        """Whether the next statement reaches an array's elements past the end of the array
        declared right before it (a stream of its own)."""
        arrays = {n for n, _ in ctx.arrays}
        return any(a in arrays and b in arrays for a, b, _ in self.adjacent_arrays) and \
            self.past_rng.random() < PAST_END_CHANCE

    def statement_past_end(self, ctx):
        """first[9 + j] is second[j] where second follows first in memory: a store through one
        name and a read through the other, with the element read before (so that a register may
        hold it) or stored before and after (so that the first store looks dead). Drawn from the
        stream of its own, so that the rest of the program stays as it was."""
        main_rng, self.rng = self.rng, self.past_rng
        self.droppable += 1  # no port reads: they would take the input values of the reads after
        try:
            arrays = {n for n, _ in ctx.arrays}
            first, second, type_name = self.pick([a for a in self.adjacent_arrays
                                                  if a[0] in arrays and a[1] in arrays])
            j = self.rng.randint(0, ARRAY_LENGTH - 1)
            far = ["elem", first, self.number(ARRAY_BOUNDS[1] + 1 + j)]
            near = ["elem", second, self.number(j)]
            if self.chance(0.5):
                far, near = near, far
            t = meaning.DECLARED_TYPES[type_name]
            stored = [["assign_elem", far[1], far[2], self.value_for(type_name, ctx, 1)]]
            r = self.rng.random()
            if r < 0.35:
                return self.output_of(near, t) + stored + self.output_of(near, t)
            if r < 0.65:
                again = ["assign_elem", far[1], far[2], self.value_for(type_name, ctx, 1)]
                return stored + self.output_of(near, t) + [again] + self.output_of(far, t)
            return stored + self.output_of(near, t)
        finally:
            self.rng = main_rng
            self.droppable -= 1

    # Port reads and reals -----------------------------------------------------------------------

    def with_reals(self, type_names):
        """Parameter or local types, now and then with a real among them."""
        if "real" in self.profile["types"] and self.chance(0.3):
            type_names = list(type_names)
            type_names.insert(self.rng.randint(0, len(type_names)), "real")
        return type_names

    def real_names(self, ctx):
        return [n for n, t in ctx.readable if t == "real"]

    def real_value(self, ctx, depth):
        """A real expression: a chain of real operations, or a real leaf at depth 0."""
        for _ in range(10):
            e = self.real_chain(ctx, depth) if depth > 0 or self.chance(0.5) else self.real_start(ctx, 0)
            if registers_needed(e, ctx) <= MAX_REGISTERS:
                return e
        return self.real_leaf_within_limit(ctx)

    def real_leaf_within_limit(self, ctx):
        """A real leaf that the expression registers hold. A quotient leaf whose divisor calls a
        function with a real argument may not fit (the argument holds a real operation while the
        dividend waits): then more leaves are drawn from a stream of their own, so that the rest
        of the program stays as it was, and at last a real variable or a quotient of literals."""
        e = self.real_leaf(ctx)
        if registers_needed(e, ctx) <= MAX_REGISTERS:
            return e
        main_rng, self.rng = self.rng, self.limit_rng
        try:
            for _ in range(5):
                e = self.real_leaf(ctx)
                if registers_needed(e, ctx) <= MAX_REGISTERS:
                    return e
            names = self.real_names(ctx)
            if names and self.chance(0.5):
                return ["var", self.pick(names)]
            return ["bin", "/", self.number(self.rng.randint(0, 300)), ["num", self.rng.randint(1, 300)]]
        finally:
            self.rng = main_rng

    def real_leaf(self, ctx):
        """A real variable or element, or a quotient of two integer leaves."""
        names = self.real_names(ctx)
        arrays = [a for a in ctx.arrays if a[1] == "real"]
        r = self.rng.random()
        if r < 0.45 and names:
            return ["var", self.pick(names)]
        if r < 0.6 and arrays:
            return ["elem", self.pick(arrays)[0], ["num", self.rng.randint(0, ARRAY_LENGTH - 1)]]
        return ["bin", "/", self.numeric_leaf(ctx, 0), self.real_divisor(ctx, 0)]

    def real_start(self, ctx, depth):
        """The first operand of a chain: a real leaf, a quotient, a negated or parenthesised real."""
        r = self.rng.random()
        if r < 0.4 or depth <= 0:
            return self.real_leaf(ctx)
        if r < 0.7:
            return ["bin", "/", self.numeric(ctx, depth - 1), self.real_divisor(ctx, depth - 1)]
        if r < 0.85:
            return ["neg", self.real_start(ctx, depth - 1)]
        return ["paren", self.real_chain(ctx, depth - 1)]

    def real_chain(self, ctx, depth):
        """Two to four real operations in a row, each right operand mostly not a real."""
        e = self.real_start(ctx, depth)
        for _ in range(self.rng.randint(1 if e[0] == "bin" else 2, 4)):
            op = self.weighted(REAL_WEIGHTS)
            right = self.real_divisor(ctx, depth) if op == "/" else self.real_operand(ctx, depth)
            e = ["bin", op, e, right]
        return e

    def real_operand(self, ctx, depth):
        """A right operand of +, - or *: a variable, element, literal, port read, parenthesised
        integer arithmetic, a negation, or now and then a real."""
        r = self.rng.random()
        if r < 0.15:
            return self.real_leaf(ctx)
        if r < 0.3:
            return self.port_read() or self.literal()
        if r < 0.45 and depth > 0:
            return ["paren", self.numeric(ctx, depth)]
        if r < 0.55:
            return ["neg", self.numeric_leaf(ctx, 0)]
        return self.numeric_leaf(ctx, depth)

    def real_divisor(self, ctx, depth):
        """A right operand of /: an integer that is never 0, a literal or (e or 1)."""
        if self.chance(0.3):
            return ["num", self.rng.randint(1, 300) if self.chance(0.7) else self.pick((1, 2, 16, 255, 256, 1000))]
        operand = self.real_operand(ctx, depth)
        if static_type(operand, ctx)[0] == meaning.REAL:
            operand = self.numeric_leaf(ctx, 0)
        return ["paren", ["bin", "or", operand, ["num", 1]]]

    def output_real(self, e):
        """outpw of a real writes its integer part; a variable's fraction too, brought up by two
        products with 256."""
        lines = [["outpw", ["num", PORT], e]]
        if e[0] in ("var", "elem"):
            low = ["bin", "*", ["bin", "*", e, ["num", 256]], ["num", 256]]
            lines.append(["outpw", ["num", PORT], low])
        return lines

    def statement_real(self, ctx, depth):
        """A real chain into a real or an integer variable, a port or a comparison."""
        value = self.real_value(ctx, self.rng.randint(1, 3))
        reals = [(n, t) for n, t in ctx.writable if t == "real"]
        integers = [(n, t) for n, t in ctx.writable if t not in ("real", "boolean")]
        r = self.rng.random()
        if r < 0.5 and reals:
            name, type_name = self.pick(reals)
            return [["assign", name, value]] + self.output_variable(name, type_name)
        if r < 0.7 and integers:
            name, type_name = self.pick(integers)
            return [["assign", name, value]] + self.output_variable(name, type_name)
        if r < 0.85:
            cond = ["bin", self.pick(meaning.COMPARISON_OPS), value, self.real_operand(ctx, 0)]
            if registers_needed(cond, ctx) <= MAX_REGISTERS:
                return self.output_of(cond, BOOL)
        return self.output_real(value)

    # Calls -------------------------------------------------------------------------------------

    def arguments(self, routine, ctx, nested=False):
        """Arguments for a call; a recursive function's depth argument is a small literal. Calls
        inside them nest at most MAX_CALL_NESTING deep; no operand around them drops them."""
        saved = self.droppable
        self.call_nesting += 1
        self.droppable = 0
        args = self.arguments_once(routine, ctx, nested)
        self.call_nesting -= 1
        self.droppable = saved
        return args

    def arguments_once(self, routine, ctx, nested):
        for attempt in range(11):
            if attempt < 10:
                args = [self.argument(t, ctx, nested) for _, t in routine["params"]]
            else:
                args = [self.simple_argument(t, ctx) for _, t in routine["params"]]
            if routine.get("recursive"):
                args[0] = ["num", self.rng.randint(0, MAX_RECURSION)]
            call = ["call", routine["name"], args]
            if registers_needed(call, self.call_context(ctx, routine)) <= MAX_REGISTERS or attempt == 10:
                return args

    def argument(self, type_name, ctx, nested):
        """An argument: an expression, now and then a function call (not inside another one)."""
        want_bool = type_name == "boolean"
        functions = [r for r in ctx.routines if r["kind"] == "function"
                     and (r["result"] == "boolean") == want_bool]
        if functions and self.call_nesting < MAX_CALL_NESTING and self.chance(0.08):
            f = self.pick(functions)
            return ["call", f["name"], self.arguments(f, ctx, nested=True)]
        return self.value_for(type_name, ctx, self.rng.randint(0, 2))

    def simple_argument(self, type_name, ctx):
        """An argument that needs one register: a literal, or a comparison of two literals."""
        if type_name == "boolean":
            return ["bin", self.pick(meaning.COMPARISON_OPS), self.literal(), self.literal()]
        return self.literal()

    def call_context(self, ctx, routine):
        """ctx, able to type a call of routine (which a recursive routine's own body lacks)."""
        if any(r is routine for r in ctx.routines):
            return ctx
        callable_ctx = Context(ctx.readable, ctx.writable, ctx.arrays, ctx.free_counters,
                               ctx.routines + [routine], ctx.function)
        callable_ctx.builtins = ctx.builtins
        return callable_ctx

    def statement_procedure(self, ctx, depth):
        r = self.pick([r for r in ctx.routines if r["kind"] == "procedure"])
        return [["call", r["name"], self.arguments(r, ctx)]]

    def statement_function(self, ctx, depth):
        r = self.pick([r for r in ctx.routines if r["kind"] == "function"])
        call = ["call", r["name"], self.arguments(r, ctx)]
        result = meaning.DECLARED_TYPES[r["result"]]
        want_bool = result == BOOL
        targets = [(n, t) for n, t in ctx.writable if (t == "boolean") == want_bool]
        arrays = [(n, t) for n, t in ctx.arrays if (t == "boolean") == want_bool]
        form = self.rng.random()
        if form < 0.55 and targets:
            name, type_name = self.pick(targets)
            return [["assign", name, call]] + self.output_variable(name, type_name)
        if form < 0.7 and arrays:
            name, type_name = self.pick(arrays)
            element = ["elem", name, ["num", self.rng.randint(0, ARRAY_LENGTH - 1)]]
            return ([["assign_elem", name, element[2], call]]
                    + self.output_of(element, meaning.DECLARED_TYPES[type_name]))
        if form < 0.9:
            if want_bool:
                then_part = self.compound(ctx, max(depth - 1, 0))
                return [["if", call, then_part, None]]
            return self.output_of(call, result)
        return [call]

    def statement_interplay(self, ctx, depth):
        """An expression that reads, beside a call, the globals the function writes or a port:
        what it computes shows whether the reads come before or after the call."""
        functions = [r for r in ctx.routines if r["kind"] == "function" and r["result"] != "real"]
        if not functions:
            return self.statement_output(ctx, depth)
        f = self.pick(functions)
        call = ["call", f["name"], self.arguments(f, ctx)]
        if f["result"] == "boolean":
            call = ["conv", "ord", call] if self.allows("conversions") else self.numeric_leaf(ctx, 0)
        readable = dict(ctx.readable)
        written = [n for n in globals_written(f) if readable.get(n) not in (None, "boolean", "real")]
        neighbours = [["var", n] for n in written] + [self.port_read() or self.numeric_leaf(ctx, 0)]
        e = ["neg", call] if call[0] == "call" and self.chance(0.3) else call
        for _ in range(self.rng.randint(1, 2)):
            op = self.pick(("+", "-", "xor", "and", "or", "+"))
            other = self.pick(neighbours)
            e = ["bin", op, other, e] if self.chance(0.5) else ["bin", op, e, other]
        if self.chance(0.25):
            # (x + y) + (... call ...): a sum that -O would like to regroup.
            e = ["bin", "+", ["bin", "+", self.pick(neighbours), self.pick(neighbours)], e]
        if registers_needed(e, ctx) > MAX_REGISTERS:
            return self.statement_output(ctx, depth)
        if self.chance(0.25):
            return self.output_of(["bin", self.pick(meaning.COMPARISON_OPS), e, self.pick(neighbours)], BOOL)
        return self.output_of(e, static_type(e, ctx)[0])

    # Routines ----------------------------------------------------------------------------------

    def declare(self, prefix, type_names):
        counts = {}
        decls = []
        for t in type_names:
            counts[t] = counts.get(t, 0) + 1
            decls.append([prefix + TYPE_LETTERS[t] + str(counts[t]), t, None])
        return decls

    def random_types(self, count, allow_boolean=True):
        allow_boolean = allow_boolean and "boolean" in self.profile["types"]
        choices = self.profile["numeric"] + (["boolean"] if allow_boolean else [])
        return [self.pick(choices) for _ in range(count)]

    def routine(self, kind, visible, outer, level):
        """A procedure or function; outer describes the program's globals (a Context)."""
        self.routine_number += 1
        name = ("p" if kind == "procedure" else "fn") + str(self.routine_number)
        params = [[n, t] for n, t, _ in self.declare("q", self.with_reals(self.random_types(self.rng.randint(0, 3))))]
        r = {"kind": kind, "name": name, "params": params,
             "result": self.pick(self.profile["types"]) if kind == "function" else None,
             "vars": [], "routines": []}
        scalars = self.declare("l", self.with_reals(self.random_types(self.rng.randint(0, 3))))
        if kind == "function" and self.chance(0.15):
            # Recursive: the first parameter counts the depth down to 0.
            r["recursive"] = True
            params.insert(0, [DEPTH_PARAMETER, self.pick(self.profile["counters"])])
            scalars.append([RECURSION_LOCAL, r["result"], None])
        if not r.get("recursive") and self.chance(0.12):
            self.make_tail_recursive(r, params)
        if outer.writable and self.chance(0.1):
            shadow_name = self.pick(outer.writable)[0]
            scalars.append([shadow_name, self.pick(self.profile["types"]), None])
        if self.chance(0.08):
            # A local named true or false: a number of its own in this routine.
            scalars.append([self.pick(BOOLEAN_CONSTANTS), self.pick(self.profile["numeric"]), None])
        counters = [["lk%d" % (i + 1), self.pick(self.profile["counters"]), None]
                    for i in range(self.rng.randint(0, 2))]
        local_arrays = self.local_arrays()
        r["vars"] = local_arrays + scalars + counters if self.chance(0.5) else scalars + local_arrays + counters
        nested_visible = list(visible)
        if level == 0 and self.chance(0.3):
            hidden = {d[0] for d in scalars}
            reachable = Context([(n, t) for n, t in outer.readable if n not in hidden],
                                [(n, t) for n, t in outer.writable if n not in hidden], outer.arrays, [], [])
            reachable.builtins = tuple(b for b in outer.builtins if b not in hidden)
            nested = self.routine(self.pick(("procedure", "function")), visible, reachable, level + 1)
            r["routines"].append(nested)
            nested_visible.append(nested)
        r["body"] = self.routine_body(r, scalars, counters, local_arrays, nested_visible, outer)
        return r

    def local_arrays(self):
        if not self.chance(0.25) or not self.profile["arrays"]:
            return []
        bounds = [0, 300] if self.chance(0.3) else list(ARRAY_BOUNDS)
        return [["la1", self.pick(self.profile["arrays"]), bounds]]

    def routine_body(self, r, scalars, counters, local_arrays, routines, outer):
        own_names = {d[0] for d in scalars + counters} | {n for n, _ in r["params"]}
        outer_readable = [(n, t) for n, t in outer.readable if n not in own_names]
        outer_writable = [(n, t) for n, t in outer.writable if n not in own_names]
        params = [(n, t) for n, t in r["params"]]
        counter_pairs = [(d[0], d[1]) for d in counters]
        arrays = outer.arrays + [(d[0], d[1]) for d in local_arrays]
        function = r if r["kind"] == "function" else None
        setup = Context(params + outer_readable + counter_pairs, [], arrays, [], routines, function)
        builtins = tuple(b for b in outer.builtins if b not in own_names)
        setup.builtins = builtins
        body = []
        if function is not None:
            body.append(["assign", r["name"], self.value_for(r["result"], setup, 2)])
        for name, type_name, _ in scalars:
            body.append(["assign", name, self.value_for(type_name, setup, 2)])
            setup.readable = setup.readable + [(name, type_name)]
        body = [["assign", n, ["num", 0]] for n, _ in counter_pairs] + body
        scalar_pairs = [(d[0], d[1]) for d in scalars]
        result = [(r["name"], r["result"])] if function is not None and self.allows("result-reads") else []
        writable_params = [(n, t) for n, t in params if n != DEPTH_PARAMETER]
        ctx = Context(params + scalar_pairs + result + outer_readable + counter_pairs,
                      writable_params + scalar_pairs + outer_writable, arrays, counter_pairs, routines, function)
        ctx.builtins = builtins
        for name, type_name, _ in local_arrays:
            body += self.array_setup(name, type_name, ctx)
        body += self.statements(ctx, self.rng.randint(1, 5), 2)
        if r.get("tail"):
            body.append(self.tail_step(r, ctx))
        elif r.get("recursive"):
            body.append(self.recursion_step(r, ctx))
            if self.chance(0.5):
                body = self.quick_exit(r, body, params, outer_readable, builtins)
        return body

    def recursion_step(self, r, ctx):
        """if qn > 0 then begin lr := f(qn - 1, ...); f := <expression of lr> end"""
        depth = ["var", DEPTH_PARAMETER]
        args = [["bin", "-", depth, ["num", 1]]] + [self.simple_argument(t, ctx) for _, t in r["params"][1:]]
        step = [["assign", RECURSION_LOCAL, ["call", r["name"], args]],
                ["assign", r["name"], self.value_for(r["result"], ctx, 2)]]
        if self.chance(0.5):
            step.insert(1, self.output_variable(RECURSION_LOCAL, r["result"])[0])
        return ["if", ["bin", ">", depth, ["num", 0]], ["block", step], None]

    # Tail recursion: a routine whose last statement calls itself ---------------------------------

    def make_tail_recursive(self, r, params):
        """A procedure or function that counts a depth parameter down as recursion_step does, but
        calls itself as the last thing it does (tail_step)."""
        r["recursive"] = True
        r["tail"] = True
        params.insert(0, [DEPTH_PARAMETER, self.pick(self.profile["counters"])])

    def tail_step(self, r, ctx):
        """if qn > 0 then f := f(qn - 1, ...) [else f := e], or p(qn - 1, ...) for a procedure;
        the other arguments often read the parameters they replace (swapped, or in expressions)."""
        depth = ["var", DEPTH_PARAMETER]
        call_ctx = self.call_context(ctx, r)
        call = None
        for attempt in range(3):
            args = [["bin", "-", depth, ["num", 1]]]
            for _, type_name in r["params"][1:]:
                args.append(self.tail_argument(type_name, r, ctx) if attempt < 2
                            else self.simple_argument(type_name, ctx))
            call = ["call", r["name"], args]
            if registers_needed(call, call_ctx) <= MAX_REGISTERS:
                break
        cond = ["bin", ">", depth, ["num", 0]]
        if r["kind"] == "procedure":
            return ["if", cond, ["block", [call]], None]
        other = None
        if self.chance(0.5):
            other = ["block", [["assign", r["name"], self.value_for(r["result"], ctx, 1)]]]
        return ["if", cond, ["block", [["assign", r["name"], call]]], other]

    def quick_exit(self, r, body, params, outer_readable, builtins):
        """if qn <= k then f := <value of the parameters and globals> else <the whole body>: a
        test at the body's start whose quick path needs no local."""
        quick_ctx = Context(params + outer_readable, [], [], [], [], None)
        quick_ctx.builtins = builtins
        cond = ["bin", self.pick(("<", "<=", "=")), ["var", DEPTH_PARAMETER],
                ["num", self.rng.randint(0, 2)]]
        quick = ["assign", r["name"], self.value_for(r["result"], quick_ctx, 1)]
        return [["if", cond, ["block", [quick]], ["block", body]]]

    def tail_argument(self, type_name, r, ctx):
        """Another parameter of the same type (its slot is overwritten by the call), or a value."""
        same = [n for n, t in r["params"][1:] if t == type_name]
        if same and self.chance(0.6):
            return ["var", self.pick(same)]
        return self.value_for(type_name, ctx, 1)

    def array_setup(self, name, type_name, ctx):
        """Statements that set elements 0..7 of an array (before anything reads them)."""
        readable_ctx = Context(ctx.readable, [], [], [], [], None)
        readable_ctx.builtins = ctx.builtins
        if not ctx.free_counters:
            return [["assign_elem", name, ["num", i], self.value_for(type_name, readable_ctx, 1)]
                    for i in range(ARRAY_LENGTH)]
        counter, counter_type = ctx.free_counters[0]
        body_ctx = Context(readable_ctx.readable + [(counter, counter_type)], [], [], [], [], None)
        body_ctx.builtins = ctx.builtins
        k = ["var", counter]
        store = ["assign_elem", name, k, self.value_for(type_name, body_ctx, 2)]
        step = ["assign", counter, ["bin", "+", k, ["num", 1]]]
        return [["assign", counter, ["num", 0]],
                ["while", ["bin", "<", k, ["num", ARRAY_LENGTH]], ["block", [store, step]]]]

    # Program -----------------------------------------------------------------------------------

    def program(self):
        consts = [["c%d" % (i + 1)] + self.number(self.literal_value())[1:]
                  for i in range(self.rng.randint(0, 2))]
        profile = self.profile
        scalars = self.declare("g", [t for t in profile["types"] for _ in range(self.rng.randint(1, 2))])
        array_types = [self.pick(profile["arrays"]) for _ in range(self.rng.randint(1, 3))] if profile["arrays"] else []
        arrays = [[n, t, list(ARRAY_BOUNDS)] for n, t, _ in self.declare("a", array_types)]
        self.adjacent_arrays = [(a[0], b[0], a[1]) for a, b in zip(arrays, arrays[1:]) if a[1] == b[1]]
        counters = [["k%d" % (i + 1), self.pick(profile["counters"]), None] for i in range(3)]
        scalar_pairs = [(d[0], d[1]) for d in scalars]
        counter_pairs = [(d[0], d[1]) for d in counters]
        const_pairs = [(c[0], "word") for c in consts]
        self.declare_port_constant(consts)
        array_pairs = [(d[0], d[1]) for d in arrays]
        outer = Context(scalar_pairs + const_pairs + counter_pairs, scalar_pairs, array_pairs, [], [])
        routines = []
        for _ in range(self.rng.randint(0, 4)):
            kind = self.pick(("procedure", "function"))
            routines.append(self.routine(kind, list(routines), outer, 0))
        body = [["assign", n, ["num", 0]] for n, _ in counter_pairs]
        setup = Context(const_pairs + counter_pairs, [], [], [], [], None)
        for name, type_name, _ in scalars:
            body.append(["assign", name, self.value_for(type_name, setup, 1)])
            setup.readable = setup.readable + [(name, type_name)]
        ctx = Context(outer.readable, outer.writable, array_pairs, counter_pairs, routines)
        for name, type_name in array_pairs:
            body += self.array_setup(name, type_name, ctx)
        body += self.statements(ctx, self.rng.randint(6, 16), 3)
        inputs = self.input_values()
        interrupt = self.interrupt_routine(Context(outer.readable, outer.writable, array_pairs, [],
                                                   list(routines)))
        program = {"name": "random", "consts": consts, "vars": scalars + arrays + counters,
                   "routines": routines + interrupt, "body": body, "inputs": inputs}
        self.insert_asm_lines(program)
        return program

    def interrupt_routine(self, ctx):
        """Now and then an interrupt routine, declared after the others, that the program never
        enables: it changes no result, but with one in the program -O2 keeps no global of the main
        program in a register across its loops, and the routine's entry saves the cells that its
        body and the routines it calls use. [routine] or []; drawn from a stream of its own."""
        if self.interrupt_rng.random() >= INTERRUPT_CHANCE:
            return []
        main_rng, self.rng = self.rng, self.interrupt_rng
        try:
            body = self.statements(ctx, self.rng.randint(1, 3), 0)
            return [{"kind": "procedure", "name": "isr", "params": [], "result": None, "vars": [],
                     "routines": [], "body": body, "vector": self.pick(INTERRUPT_VECTORS)}]
        finally:
            self.rng = main_rng

    def insert_asm_lines(self, program):
        """Now and then _asm lines in the statement lists of a finished program, drawn from a
        stream of their own: they mean nothing, but the routines that hold one keep the default
        frame, the file's constants are read from memory, and nothing kept in a register or a
        cell may be used after one."""
        rng = self.asm_rng
        if rng.random() >= ASM_PROGRAM_CHANCE:
            return
        for statements in statement_lists(program):
            if rng.random() < ASM_LINE_CHANCE:
                statements.insert(rng.randint(0, len(statements)), ["asm", rng.choice(ASM_LINES)])


def statement_lists(program):
    """Every statement list of the program: the main body, the routine bodies (nested too), the
    bodies of blocks and repeats, in the order of the source."""
    lists = []

    def visit(statements):
        lists.append(statements)
        for s in statements:
            visit_statement(s)

    def visit_statement(s):
        if s is None:
            return
        if s[0] == "block":
            visit(s[1])
        elif s[0] == "repeat":
            visit(s[1])
        elif s[0] == "while":
            visit_statement(s[2])
        elif s[0] == "if":
            visit_statement(s[2])
            visit_statement(s[3])

    def visit_routine(r):
        for nested in r["routines"]:
            visit_routine(nested)
        visit(r["body"])

    for r in program["routines"]:
        visit_routine(r)
    visit(program["body"])
    return lists


def has_call(e):
    """Whether the expression calls a function."""
    return isinstance(e, list) and (e[:1] == ["call"] or any(has_call(child) for child in e))


def globals_written(routine):
    """Names the routine's own statements assign that it does not declare (globals, as far as the
    generator's routines go: they reach no enclosing routine's variables)."""
    own = {n for n, _ in routine["params"]} | {d[0] for d in routine["vars"]} | {routine["name"]}
    return sorted({node[1] for node in evaluate.walk(routine["body"])
                   if node[0] in ("assign", "assign_elem") and node[1] not in own})


ACCEPTED_STEPS = 5000


def generate_program(seed, profile=DEFAULT_PROFILE):
    """The program of a seed: the first attempt that the evaluator runs to its end."""
    for attempt in range(MAX_ATTEMPTS):
        # The JSON round trip unshares sub-trees that several statements use.
        program = json.loads(json.dumps(Generator("%d:%d" % (seed, attempt), profile).program()))
        try:
            evaluate.expected_ports(program, ACCEPTED_STEPS)
            return program
        except InvalidProgram:
            continue
    raise RuntimeError("no valid program for seed %d" % seed)


def add_profile_arguments(parser):
    parser.add_argument("--types", default=",".join(ALL_TYPES),
                        help="comma-separated types the programs declare (default: all)")
    parser.add_argument("--avoid", default="", help="comma-separated features to leave out: " +
                        "; ".join("%s (%s)" % item for item in AVOIDABLE.items()))


def profile_from_arguments(args):
    return make_profile(args.types.split(","), [f for f in args.avoid.split(",") if f])


def main():
    import argparse
    import syntax
    parser = argparse.ArgumentParser(description="Prints the random program of a seed.")
    parser.add_argument("seed", type=int)
    add_profile_arguments(parser)
    args = parser.parse_args()
    sys.stdout.write(syntax.format_program(generate_program(args.seed, profile_from_arguments(args))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
