#!/usr/bin/env python3
"""Generator of syntactically valid but hostile tav11 programs, and a checker.

  hostile_gen.py --emit DIR [--count N] [--seed S]
  hostile_gen.py --check TAV11 [--count N] [--seed S] [--timeout SECONDS] [--keep DIR]

Every program is a random but well-formed program or unit (constants,
variables and arrays of every type, routines with parameters, locals and
nested routines, every statement kind, expressions of every operator) into
which one or more stressors are mixed: nesting of parentheses, unary
operators, statements and routines up to and beyond the compiler's limits;
identifiers, comment lines and _asm lines around 255 characters and far
longer; the symbol table and the lexemes array filled to the last entry and
byte and one beyond; huge numbers; every statement after every other; wide
expressions; constant expressions at the edges of 16 bits for the folder;
long parameter and uses lists; stray bytes (NUL, 0x80-0xFF, CR).

Each program carries its expected outcome: "ok" (status 0), a message that
must end a failed compilation (status 1), alternatives of those joined by
"|" where the program may meet a limit that the compiler sets for itself
(registers of one expression, arguments of one call), or "any" (0 or 1)
where stray bytes or unit headings make the result depend on the draw.
--check runs tav11 on each program (switches chosen at random) and fails on
a signal, a status other than 0 and 1, a status 1 without a "line N: ..."
line, an outcome other than the expected one, a constant written with the
wrong value, a program whose output does not end with its own RTS and END
lines (an instruction glued onto an inline line), or a run longer than the
timeout. --emit writes the programs, named hostile_<n>_<stressor>.pas, with
their expectation in a first comment line. With --keep, the failing programs
are kept there.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

SCALAR_TYPES = ["boolean", "byte", "char", "sint", "word", "integer", "real"]
NESTING_LIMIT = 1000           # deepest expression or statement nesting accepted
SCOPE_LEVEL_LIMIT = 18         # routines nested in one another (levels 2..19)
IDENT_LIMIT = 255              # longest identifier
RAW_LINE_LIMIT = 255           # characters of an _asm line read at once
SYMBOL_LIMIT = 1023            # entries of the symbol table
LEXEME_BYTES = 16384           # bytes of the lexemes array
RESERVED_ENTRIES = 63          # preloaded operators and reserved words
RESERVED_LEXEME_BYTES = 280    # their spellings with NULs
HEADING_NAMES = ["p", "output"]  # entered by "program p(output);"
SWITCHES = [[], ["-O"], ["-S:1FF"], ["-O", "-B:0"]]
PROGRAM_ENDING = b"\n RTS\n*\n END\n"  # every compiled program's last lines
LOCATED_LINE = re.compile(rb"^line \d+: .+$", re.M)
DEFAULT_TIMEOUT = 20.0
# A sanitizer build reports with exit status 1 by default, the status of a
# compilation error; the checker gives its reports a status of their own.
SANITIZER_STATUS = 86
SANITIZER_ENV = {"ASAN_OPTIONS": "exitcode=%d" % SANITIZER_STATUS,
                 "UBSAN_OPTIONS": "exitcode=%d:halt_on_error=1:print_stacktrace=1" % SANITIZER_STATUS}


# ---------------------------------------------------------------- identifiers

def fresh_name(ctx, prefix="v", length=None):
    """A new identifier, distinct from every other of the program in any case."""
    ctx["serial"] += 1
    name = "%s%d" % (prefix, ctx["serial"])
    if length and length > len(name):
        name = name + "q" * (length - len(name))
    return name


def new_context(rng):
    """The names a statement may use: variables, arrays, constants, routines
    (with their parameter counts), and the results assignable in a function."""
    return {"rng": rng, "serial": 0, "vars": [], "arrays": [], "consts": [],
            "funcs": [], "procs": [], "results": [], "globals": None}


# ---------------------------------------------------------------- expressions

def number(rng):
    return str(rng.choice([0, 1, 2, 7, 255, 256, 1000, 32767, 32768, 65535, rng.randrange(100)]))


def operand(ctx, allow_real):
    """A leaf: a number, a constant, a variable or an array element."""
    rng = ctx["rng"]
    choices = ["num"]
    variables = [v for v in ctx["vars"] if allow_real or v[1] != "real"]
    arrays = [a for a in ctx["arrays"] if allow_real or a[1] != "real"]
    if variables:
        choices += ["var", "var"]
    if arrays:
        choices.append("elem")
    if ctx["consts"]:
        choices.append("const")
    kind = rng.choice(choices)
    if kind == "var":
        return rng.choice(variables)[0]
    if kind == "elem":
        return "%s[%s]" % (rng.choice(arrays)[0], number(rng))
    if kind == "const":
        return rng.choice(ctx["consts"])
    return number(rng)


def factor(ctx, depth, allow_real=True):
    rng = ctx["rng"]
    if depth <= 0:
        return operand(ctx, allow_real)
    kind = rng.choice(["leaf", "leaf", "paren", "neg", "not", "inp", "conv", "plus"])
    if kind == "paren":
        return "(%s)" % simple_expression(ctx, depth - 1, allow_real)
    if kind == "neg":
        return "-" + factor(ctx, depth - 1, allow_real)
    if kind == "plus":
        return "+" + factor(ctx, depth - 1, allow_real)
    if kind == "not":
        return "not " + factor(ctx, depth - 1, False)
    if kind == "inp":
        return "%s(%s)" % (rng.choice(["inp", "inpw"]), number(rng))
    if kind == "conv":
        return "%s(%s)" % (rng.choice(["chr", "ord", "wrd"]), factor(ctx, depth - 1, False))
    return operand(ctx, allow_real)


def simple_expression(ctx, depth, allow_real=True):
    """factor { operator factor }: left-deep chains keep the register use low.
    div, mod, and, shl and shr never meet a real operand (a fatal type error)."""
    rng = ctx["rng"]
    allow_real = allow_real and rng.random() < 0.5
    operators = ["+", "-", "or", "xor", "*"]
    if not allow_real:
        operators += ["div", "mod", "and", "shl", "shr"]
    text = factor(ctx, depth, allow_real)
    for _ in range(rng.randrange(3)):
        text += " %s %s" % (rng.choice(operators), factor(ctx, 0, allow_real))
    return text


def expression(ctx, depth=2, allow_real=True):
    rng = ctx["rng"]
    text = simple_expression(ctx, depth, allow_real)
    if rng.random() < 0.3:
        text += " %s %s" % (rng.choice(["<", "<=", "<>", "=", ">", ">="]),
                            simple_expression(ctx, 1, allow_real))
    return text


def arguments(ctx, count):
    return ", ".join(simple_expression(ctx, 0) for _ in range(count))


# ---------------------------------------------------------------- statements

def statement_kinds(ctx):
    kinds = ["assign", "if", "ifelse", "while", "repeat", "compound", "outp", "outpw", "asm"]
    if ctx["arrays"]:
        kinds.append("element")
    if ctx["procs"] or ctx["funcs"]:
        kinds.append("call")
    if ctx["funcs"]:
        kinds.append("funcassign")
    return kinds


def assignment_target(ctx):
    rng = ctx["rng"]
    if ctx["results"] and rng.random() < 0.3:
        return rng.choice(ctx["results"])
    if ctx["vars"] and rng.random() < 0.8:
        return rng.choice(ctx["vars"])[0]
    if ctx["consts"]:
        return rng.choice(ctx["consts"])
    return None


def call_statement(ctx):
    rng = ctx["rng"]
    name, count = rng.choice(ctx["procs"] + [(f[0], f[1]) for f in ctx["funcs"]])
    if count == 0:
        return name
    return "%s(%s)" % (name, arguments(ctx, count))


def statement(ctx, kind=None, depth=1):
    """One statement of the given (or a random) kind; depth bounds its nesting."""
    rng = ctx["rng"]
    kind = kind or rng.choice(statement_kinds(ctx))
    inner = (lambda: statement(ctx, None, depth - 1)) if depth > 0 else (lambda: simple_statement(ctx))
    if kind == "if":
        return "if %s then %s" % (expression(ctx), inner())
    if kind == "ifelse":
        return "if %s then %s else %s" % (expression(ctx), inner(), inner())
    if kind == "while":
        return "while %s do %s" % (expression(ctx), inner())
    if kind == "repeat":
        return "repeat %s until %s" % ("; ".join(inner() for _ in range(rng.randint(1, 2))),
                                       expression(ctx))
    if kind == "compound":
        return "begin %s end" % "; ".join(inner() for _ in range(rng.randint(0, 3)))
    return simple_statement(ctx, kind)


def simple_statement(ctx, kind=None):
    rng = ctx["rng"]
    simple = [k for k in statement_kinds(ctx)
              if k in ("assign", "element", "call", "funcassign", "outp", "outpw", "asm")]
    kind = kind or rng.choice(simple)
    if kind == "element":
        name, _ = rng.choice(ctx["arrays"])
        return "%s[%s] := %s" % (name, simple_expression(ctx, 1), expression(ctx))
    if kind == "call":
        return call_statement(ctx)
    if kind == "funcassign":
        name, count, _ = rng.choice(ctx["funcs"])
        target = assignment_target(ctx)
        if target is None:
            return call_statement(ctx)
        return "%s := %s" % (target, name if count == 0 else "%s(%s)" % (name, arguments(ctx, count)))
    if kind == "outp":
        return "outp(%s, %s)" % (number(rng), simple_expression(ctx, 1))
    if kind == "outpw":
        return "outpw(%s, %s)" % (number(rng), simple_expression(ctx, 1))
    if kind == "asm":
        return "_asm " + rng.choice(["NOP", "LDAA #1", "\tLDD BX", "  STAA AL", ""]) + "\n"
    target = assignment_target(ctx)
    if target is None:
        return "outp(4096, 1)"
    return "%s := %s" % (target, expression(ctx))


def statement_list(statements):
    """Statements joined by ';', an _asm statement ending its own line."""
    text = ""
    for i, item in enumerate(statements):
        if i > 0:
            text += ";\n" if not text.endswith("\n") else ";"
        text += item
    return text


# ---------------------------------------------------------------- declarations

def declare_scalars(ctx, count, kind_prefix="v", name_length=None, types=None):
    rng = ctx["rng"]
    lines = []
    for _ in range(count):
        type_name = rng.choice(types or SCALAR_TYPES)
        name = fresh_name(ctx, kind_prefix, name_length)
        ctx["vars"].append((name, type_name))
        lines.append("var %s: %s;\n" % (name, type_name))
    return "".join(lines)


def declare_arrays(ctx, count):
    rng = ctx["rng"]
    lines = []
    for _ in range(count):
        type_name = rng.choice(SCALAR_TYPES)
        name = fresh_name(ctx, "a")
        ctx["arrays"].append((name, type_name))
        lines.append("var %s: array [0..%d] of %s;\n" % (name, rng.choice([0, 1, 9, 100]), type_name))
    return "".join(lines)


def declare_constants(ctx, count):
    rng = ctx["rng"]
    lines = []
    for _ in range(count):
        name = fresh_name(ctx, "c")
        ctx["consts"].append(name)
        lines.append("const %s = %s;\n" % (name, number(rng)))
    return "".join(lines)


def parameter_list(ctx, count):
    """Parameter groups for `count` names; returns the text and the new locals."""
    rng = ctx["rng"]
    groups, names = [], []
    while len(names) < count:
        size = min(count - len(names), rng.randint(1, 3))
        group = [fresh_name(ctx, "p") for _ in range(size)]
        type_name = rng.choice(SCALAR_TYPES)
        names += [(n, type_name) for n in group]
        groups.append("%s: %s" % (", ".join(group), type_name))
    return ("(%s)" % "; ".join(groups) if groups else ""), names


def routine(ctx, levels, body_depth=1, name_length=None, params=None):
    """A procedure or function with `levels` - 1 routines nested inside it.
    Its body uses the globals and its own parameters and locals: the frames of
    enclosing routines are out of reach."""
    rng = ctx["rng"]
    is_function = rng.random() < 0.5
    name = fresh_name(ctx, "f" if is_function else "r", name_length)
    count = rng.randint(0, 3) if params is None else params
    plist, pnames = parameter_list(ctx, count)
    result = rng.choice(SCALAR_TYPES)
    heading = "%s %s%s%s;\n" % ("function" if is_function else "procedure", name, plist,
                               ": " + result if is_function else "")
    saved = {key: list(ctx[key]) if ctx[key] is not None else None
             for key in ("vars", "arrays", "funcs", "procs", "results", "globals")}
    if ctx["globals"] is None:
        ctx["globals"] = list(ctx["vars"])
    if is_function:
        ctx["funcs"].append((name, count, result))
    else:
        ctx["procs"].append((name, count))
    ctx["vars"] = ctx["globals"] + pnames
    ctx["results"] = [name] if is_function else []
    locals_text = declare_scalars(ctx, rng.randint(0, 2), "l", name_length)
    nested = routine(ctx, levels - 1, body_depth, name_length) if levels > 1 else ""
    body = statement_list([statement(ctx, None, body_depth) for _ in range(rng.randint(0, 3))])
    for key, value in saved.items():
        ctx[key] = value
    if is_function:
        ctx["funcs"].append((name, count, result))
    else:
        ctx["procs"].append((name, count))
    return heading + locals_text + nested + "begin\n" + body + "\nend;\n"


def program(ctx, declarations="", routines="", body=None, name="p"):
    """A whole program around the given parts (a random body by default)."""
    rng = ctx["rng"]
    if body is None:
        body = statement_list([statement(ctx) for _ in range(rng.randint(1, 6))])
    ctx["ending"] = PROGRAM_ENDING
    return "program %s(output);\n%s%sbegin\n%s\nend.\n" % (name, declarations, routines, body)


def base_declarations(ctx):
    rng = ctx["rng"]
    return (declare_constants(ctx, rng.randint(0, 2)) + declare_scalars(ctx, rng.randint(1, 5))
            + declare_arrays(ctx, rng.randint(0, 2)))


# ---------------------------------------------------------------- stressors
# Each returns (source text, expected outcome): "ok", "any", or the message
# that must end the failed compilation.

def beyond(depth, limit, message):
    return "ok" if depth <= limit else message


def stress_parentheses(ctx):
    rng = ctx["rng"]
    depth = rng.choice([1, 500, 998, 999, 1000, 1001, 5000, 100000])
    decls = declare_scalars(ctx, 1, types=["integer"])
    target = ctx["vars"][-1][0]
    body = "%s := %s1%s" % (target, "(" * depth, ")" * depth)
    # depth parentheses make depth + 1 nested expressions.
    return program(ctx, decls, body=body), beyond(depth + 1, NESTING_LIMIT, TOO_DEEP)


TOO_DEEP = "error: expression too deeply nested"
TOO_COMPLEX = "error: expression too complex"
RANDOM_OUTCOME = "ok|%s|divide by zero detected" % TOO_COMPLEX


def stress_unary(ctx):
    rng = ctx["rng"]
    depth = rng.choice([10, 998, 999, 1000, 100000])
    decls = declare_scalars(ctx, 1, types=["integer"])
    target = ctx["vars"][-1][0]
    chain = "".join(rng.choice(["-", "+", "not "]) for _ in range(depth))
    # Each unary operator opens one more nested factor, like a parenthesis.
    outcome = beyond(depth + 1, NESTING_LIMIT, TOO_DEEP)
    return program(ctx, decls, body="%s := %s%s" % (target, chain, target)), outcome


def stress_wide_expression(ctx):
    rng = ctx["rng"]
    terms = rng.choice([10, 200, 998, 5000, 100000])
    decls = declare_scalars(ctx, 2, types=["integer", "word"])
    a, b = ctx["vars"][-2][0], ctx["vars"][-1][0]
    ops = ["+", "-", "*", "or", "xor", "and"]
    text = a + "".join(" %s %s" % (rng.choice(ops), rng.choice([a, b, "3"])) for _ in range(terms))
    # A flat chain may be refused as deep (the parser recurses per operator).
    outcome = "ok" if terms <= 200 else "ok|" + TOO_DEEP
    return program(ctx, decls, body="%s := %s" % (a, text)), outcome


def stress_right_nesting(ctx):
    """a + (a + (a + ...)): every level holds one more register."""
    rng = ctx["rng"]
    depth = rng.choice([3, 6, 7, 8, 50])
    decls = declare_scalars(ctx, 1, types=["integer"])
    a = ctx["vars"][-1][0]
    text = "(".join([a + " + "] * depth) + a + ")" * (depth - 1)
    outcome = "ok" if depth <= 3 else ("ok|" + TOO_COMPLEX if depth < 50 else TOO_COMPLEX)
    return program(ctx, decls, body="%s := %s" % (a, text)), outcome


def stress_selectors(ctx):
    """a[a[a[...]]] and f(f(f(...))): each selector opens one more expression."""
    rng = ctx["rng"]
    depth = rng.choice([2, 50, 999, 1000, 100000])
    decls = "var a: array [0..9] of integer;\nvar x: integer;\n"
    routines = "function f(n: integer): integer;\nbegin f := n end;\n"
    opener = rng.choice(["a[", "f("])
    closer = "]" if opener == "a[" else ")"
    body = "x := %s0%s" % (opener * depth, closer * depth)
    outcome = ("ok|" + TOO_COMPLEX) if depth + 1 <= NESTING_LIMIT else TOO_DEEP
    return program(ctx, decls, routines, body), outcome


def nested_statement(kind, depth, condition, inner):
    if kind == "begin":
        return "begin " * depth + inner + " end" * depth
    if kind == "if":
        return ("if %s then " % condition) * depth + inner
    if kind == "while":
        return ("while %s do " % condition) * depth + inner
    if kind == "repeat":
        return "repeat " * depth + inner + (" until %s" % condition) * depth
    return ("if %s then %s else " % (condition, inner)) * depth + inner


def stress_statements(ctx):
    rng = ctx["rng"]
    depth = rng.choice([10, 998, 999, 1000, 1001, 100000])
    kind = rng.choice(["begin", "if", "while", "repeat", "elseif"])
    decls = declare_scalars(ctx, 1, types=["boolean"])
    flag = ctx["vars"][-1][0]
    body = nested_statement(kind, depth, flag, "%s := not %s" % (flag, flag))
    # depth wrappers and the innermost statement make depth + 1 nested statements.
    return program(ctx, decls, body=body), beyond(depth + 1, NESTING_LIMIT,
                                                  "error: statements too deeply nested")


def stress_routines(ctx):
    rng = ctx["rng"]
    levels = rng.choice([1, 5, 17, 18, 19, 25])
    name_length = rng.choice([None, None, 255])
    decls = base_declarations(ctx)
    routines = routine(ctx, levels, 1, name_length)
    deep = "error: routines nested too deeply"
    return program(ctx, decls, routines), RANDOM_OUTCOME if levels <= SCOPE_LEVEL_LIMIT else deep


def stress_identifier(ctx):
    rng = ctx["rng"]
    length = rng.choice([1, 254, 255, 256, 257, 1000, 100000])
    place = rng.choice(["var", "routine", "program"])
    name = fresh_name(ctx, "x", length)
    if place == "var":
        text = program(ctx, "var %s: integer;\n" % name, body="%s := 1; %s := %s + 1" % (name, name, name))
    elif place == "routine":
        text = program(ctx, "procedure %s;\nbegin end;\n" % name, body=name)
    else:
        text = program(ctx, name=name, body="outp(4096, 1)")
    return text, beyond(len(name), IDENT_LIMIT, "compiler error")


def stress_comment_lines(ctx):
    """Comment lines first, between and after declarations. A line of up to 255
    characters after its '#' is skipped whole; a longer one may be skipped whole
    or have its rest read as tokens, which is harmless for blanks and tabs."""
    rng = ctx["rng"]
    length = rng.choice([0, 254, 255, 256, 1000, 100000])
    filler = rng.choice(["c", " ", "begin ", "#", "\t"])
    comment = "#" + (filler * length)[:length] + "\n"
    decls = comment + declare_scalars(ctx, 2) + comment
    text = comment + program(ctx, decls, body="outp(4096, 1)\n" + comment)
    return text, "ok" if length <= 255 or filler.strip() == "" else "any"


def stress_asm_lines(ctx):
    rng = ctx["rng"]
    length = rng.choice([1, 254, 255, 256, 300, 100000])
    text = (" NOP" + "x" * length)[:length]
    body = "outp(4096, 1);\n_asm %s\n" % text
    # The rest of the line after "_asm" (its blank included) fits when it has at
    # most 255 characters; the rest of a longer one is read as tokens: an
    # identifier, itself too long when more than 255 characters are left.
    leftover = 1 + len(text) - RAW_LINE_LIMIT
    outcome = "ok" if leftover <= 0 else ("syntax error" if leftover <= IDENT_LIMIT else "compiler error")
    return program(ctx, body=body), outcome


def names_filling(ctx, count, length):
    return [fresh_name(ctx, "s", length) for _ in range(count)]


def var_sections(rng, names):
    """The names declared in var sections of random sizes and types."""
    lines, i = [], 0
    while i < len(names):
        size = rng.randint(1, 40)
        lines.append("var %s: %s;\n" % (", ".join(names[i:i + size]), rng.choice(SCALAR_TYPES)))
        i += size
    return "".join(lines)


def stress_symbol_table(ctx):
    rng = ctx["rng"]
    extra = rng.choice([0, 1])
    free = SYMBOL_LIMIT - RESERVED_ENTRIES - len(HEADING_NAMES)
    names = names_filling(ctx, free + extra, None)
    text = program(ctx, var_sections(rng, names), body="%s := 1" % names[0])
    return text, "ok" if extra == 0 else "symbol table full"


def lexeme_lengths(free):
    """Name lengths whose names, each with its NUL, take exactly `free` bytes:
    255-character names, then two shorter ones for the rest."""
    full = (free - 20) // (IDENT_LIMIT + 1)
    rest = free - full * (IDENT_LIMIT + 1)
    first = rest // 2 - 1
    return [IDENT_LIMIT] * full + [first, rest - (first + 1) - 1]


def stress_lexemes(ctx):
    rng = ctx["rng"]
    extra = rng.choice([0, 1])
    used = RESERVED_LEXEME_BYTES + sum(len(n) + 1 for n in HEADING_NAMES)
    names = [fresh_name(ctx, "s", length) for length in lexeme_lengths(LEXEME_BYTES - used)]
    if extra:
        names[-1] += "z"
    text = program(ctx, var_sections(rng, names), body="outp(4096, 1)")
    return text, "ok" if extra == 0 else "lexemes array full"


def stress_numbers(ctx):
    rng = ctx["rng"]
    values = [65535, 65536, 65537, 32768, 4294967296, 10 ** 30 + 7, int("9" * 200), 0]
    lines, expected = [], []
    for value in rng.sample(values, 4):
        name = fresh_name(ctx, "k")
        digits = ("0" * rng.choice([0, 0, 300])) + str(value)
        lines.append("const %s = %s;\n" % (name, digits))
        signed = ((value % 65536) ^ 0x8000) - 0x8000
        expected.append("%s: DW %d\n" % (name.upper(), signed))
    ctx["expected_lines"] = expected
    decls = "".join(lines) + declare_scalars(ctx, 1, types=["word"])
    target = ctx["vars"][-1][0]
    return program(ctx, decls, body="%s := %s" % (target, "9" * 1000)), "ok"


def stress_every_statement_pair(ctx):
    """Every statement kind directly after every other, in one list."""
    decls = base_declarations(ctx)
    routines = routine(ctx, 1, 0, None, 1) + routine(ctx, 1, 0, None, 0)
    kinds = statement_kinds(ctx)
    statements = []
    for first in kinds:
        for second in kinds:
            statements += [statement(ctx, first, 1), statement(ctx, second, 1)]
    return program(ctx, decls, routines, statement_list(statements)), RANDOM_OUTCOME


def stress_many_labels(ctx):
    rng = ctx["rng"]
    count = rng.choice([100, 5000, 40000])
    decls = declare_scalars(ctx, 1, types=["boolean"])
    flag = ctx["vars"][-1][0]
    body = ";\n".join("if %s then %s := not %s" % (flag, flag, flag) for _ in range(count))
    return program(ctx, decls, body=body), "ok"


def stress_many_parameters(ctx):
    rng = ctx["rng"]
    count = rng.choice([20, 127, 128, 300])
    plist, pnames = parameter_list(ctx, count)
    name = fresh_name(ctx, "r")
    args = ", ".join(str(i) for i in range(count))
    routines = "procedure %s%s;\nbegin %s := 1 end;\n" % (name, plist, pnames[-1][0])
    # The compiler may cap the arguments of one call.
    return program(ctx, "", routines, body="%s(%s)" % (name, args)), "ok|error: too many arguments"


def stress_uses_list(ctx):
    rng = ctx["rng"]
    count = rng.choice([1, 20, 200])
    length = rng.choice([None, 100, 255])
    units = ", ".join(fresh_name(ctx, "u", length) for _ in range(count))
    heading = rng.choice(["interface;\nunit %s\nuses %s;\nend;\n", "unit %s interface;\nuses %s;\n"])
    text = heading % (fresh_name(ctx, "m"), units)
    if rng.random() < 0.5:
        text += "implementation;\n" + base_declarations(ctx) + routine(ctx, 2) + ".\n"
    else:
        text += program(ctx, base_declarations(ctx))
    return text, "any"


def stress_stray_bytes(ctx):
    """A random program with bytes that no token begins, at random places."""
    rng = ctx["rng"]
    text = program(ctx, base_declarations(ctx), routine(ctx, 2))
    data = bytearray(text.encode("latin-1"))
    for _ in range(rng.randint(1, 4)):
        data.insert(rng.randrange(len(data) + 1), rng.choice([0, 0x80, 0xA0, 0xFF, 0x0D, 0x0C, 0x7F]))
    return data.decode("latin-1"), "any"


def constant_expression(rng, depth):
    """Numbers at the edges of 16 bits under every operator, for the folder."""
    if depth == 0:
        return rng.choice(["0", "1", "2", "15", "16", "255", "256", "32767", "32768", "65535"])
    op = rng.choice(["+", "-", "*", "div", "mod", "and", "or", "xor", "shl", "shr",
                     "<", "=", ">=", "unary"])
    if op == "unary":
        return "%s(%s)" % (rng.choice(["-", "not ", "chr", "ord", "wrd"]), constant_expression(rng, depth - 1))
    right = constant_expression(rng, depth - 1)
    if op in ("div", "mod") and rng.random() < 0.9:
        right = rng.choice(["1", "3", "255", "32767", "65535"])  # mostly no division by zero
    return "(%s %s %s)" % (constant_expression(rng, depth - 1), op, right)


def stress_constant_folding(ctx):
    rng = ctx["rng"]
    decls = declare_scalars(ctx, 4)
    body = ";\n".join("%s := %s" % (rng.choice(ctx["vars"])[0], constant_expression(rng, rng.randint(1, 4)))
                      for _ in range(20))
    return program(ctx, decls, body=body), RANDOM_OUTCOME


def random_program(ctx):
    rng = ctx["rng"]
    decls = base_declarations(ctx)
    routines = "".join(routine(ctx, rng.randint(1, 3)) for _ in range(rng.randint(0, 3)))
    return program(ctx, decls, routines), RANDOM_OUTCOME


STRESSORS = {
    "parentheses": stress_parentheses, "unary": stress_unary, "wide": stress_wide_expression,
    "rightnest": stress_right_nesting, "statements": stress_statements,
    "routines": stress_routines, "identifier": stress_identifier,
    "comments": stress_comment_lines, "asmline": stress_asm_lines,
    "symbols": stress_symbol_table, "lexemes": stress_lexemes, "numbers": stress_numbers,
    "pairs": stress_every_statement_pair, "labels": stress_many_labels,
    "parameters": stress_many_parameters, "uses": stress_uses_list,
    "straybytes": stress_stray_bytes, "selectors": stress_selectors,
    "folding": stress_constant_folding, "random": random_program,
}


def generate(seed, index):
    """Program number `index` of the run with `seed`: its name, text, expected
    outcome, and the output a success must hold (constant lines, the ending)."""
    rng = random.Random("%d/%d" % (seed, index))
    names = sorted(STRESSORS)
    stressor = names[index % len(names)] if index < len(names) else rng.choice(names)
    ctx = new_context(rng)
    text, outcome = STRESSORS[stressor](ctx)
    # A stray byte may stand in the program's last lines; only whole programs end alike.
    ending = ctx.get("ending") if stressor != "straybytes" else None
    required = {"lines": [line.encode() for line in ctx.get("expected_lines", [])], "ending": ending}
    return "hostile_%d_%s" % (index, stressor), text, outcome, required


# ---------------------------------------------------------------- checking

def judge(outcome, required, proc, output):
    """The reason a run is wrong, or None."""
    status = proc.returncode
    if status < 0:
        return "killed by signal %d" % -status
    if status == SANITIZER_STATUS:
        return "sanitizer report: %s" % last_line(proc.stderr)
    if status not in (0, 1):
        return "exit status %d" % status
    if status == 1 and not LOCATED_LINE.search(proc.stderr):
        return "status 1 without a \"line N: ...\" message"
    if outcome != "any":
        allowed = outcome.split("|")
        messages = [m for m in allowed if m != "ok"]
        if status == 0 and "ok" not in allowed:
            return "expected \"%s\", got status 0" % outcome
        if status == 1 and not any(last_line(proc.stderr).endswith(": " + m) for m in messages):
            return "expected \"%s\", got: %s" % (outcome, last_line(proc.stderr))
    if status == 0:
        for line in required["lines"]:
            if line not in output:
                return "output lacks the line %r" % line
        if required["ending"] and not output.endswith(required["ending"]):
            return "output does not end with its RTS and END lines: ...%r" % output[-60:]
    return None


def last_line(data):
    lines = data.decode("latin-1").strip("\n").split("\n")
    return lines[-1] if lines else ""


def run_one(tav11, text, switches, work, timeout):
    source = os.path.join(work, "hostile.pas")
    output = os.path.join(work, "hostile.asm")
    with open(source, "wb") as handle:
        handle.write(text.encode("latin-1"))
    if os.path.exists(output):
        os.remove(output)
    env = dict(os.environ)
    for name, options in SANITIZER_ENV.items():
        env[name] = ":".join(filter(None, [env.get(name), options]))
    proc = subprocess.run([tav11] + switches + [source, output], cwd=work, env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    data = b""
    if os.path.exists(output):
        with open(output, "rb") as handle:
            data = handle.read()
    return proc, data


def check(tav11, count, seed, timeout, keep):
    failures = 0
    with tempfile.TemporaryDirectory(prefix="hostile-") as work:
        for index in range(count):
            name, text, outcome, required = generate(seed, index)
            switches = SWITCHES[index % len(SWITCHES)]
            try:
                proc, output = run_one(tav11, text, switches, work, timeout)
                problem = judge(outcome, required, proc, output)
            except subprocess.TimeoutExpired:
                problem = "no result within %g seconds" % timeout
            if problem:
                failures += 1
                sys.stdout.write("FAIL %s %s: %s\n" % (name, " ".join(switches), problem))
                if keep:
                    write_program(keep, name, text, outcome)
    sys.stdout.write("%d programs, %d failures\n" % (count, failures))
    return 1 if failures else 0


def write_program(folder, name, text, outcome):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".pas"), "wb") as handle:
        handle.write(("# expect: %s\n" % outcome).encode() + text.encode("latin-1"))


def emit(folder, count, seed):
    for index in range(count):
        name, text, outcome, _ = generate(seed, index)
        write_program(folder, name, text, outcome)
    sys.stdout.write("%d programs written to %s\n" % (count, folder))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--emit", metavar="DIR")
    mode.add_argument("--check", metavar="TAV11")
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT)
    parser.add_argument("--keep", metavar="DIR")
    args = parser.parse_args()
    if args.emit:
        return emit(args.emit, args.count, args.seed)
    return check(os.path.abspath(args.check), args.count, args.seed, args.timeout, args.keep)


if __name__ == "__main__":
    sys.exit(main())
