#!/usr/bin/env python3
"""Generates large valid programs for timing the compiler.

A program has constants, global scalars and arrays, procedures and
functions with parameters, locals and a nested function each, and a main
body of statements (assignments, element assignments, if/else, while,
repeat, calls, port writes) until the requested number of lines is reached.
Every so often an assignment gets a deeply parenthesised expression.

The same seed gives the same program in both dialects: "tav" (this
compiler's language) and "fpc" (a variant that Free Pascal accepts: a plain
heading, and each port write replaced by an assignment to a sink variable,
so the line count is the same). Names are lower case and unique ignoring
case; the leftmost operand of every expression is a variable, so no
expression folds to an out-of-range constant in either compiler.

Usage: gen_large.py --lines N --symbols S [--depth D] [--seed K]
                    [--dialect tav|fpc] [--stats] [-o FILE]
"""
import argparse
import random
import sys

# The symbol table holds 1023 entries, 63 of them reserved words.
MAX_VISIBLE_SYMBOLS = 1023 - 63
SYMBOLS_PER_ROUTINE = 7   # name, 2 parameters, 2 locals, nested function and its parameter
MAX_BODY_LINES = 2000     # Free Pascal gives up on much longer statement parts


class Generator:
    def __init__(self, args):
        self.rng = random.Random(args.seed)
        self.fpc = args.dialect == "fpc"
        self.depth = args.depth
        self.lines = []
        self.plan(args.symbols, args.lines)

    # The statement lines are shared by the routine bodies and the main body.
    def plan(self, symbols, lines):
        self.routines = max(1, symbols // 50, lines // MAX_BODY_LINES)
        self.consts = max(1, symbols // 20)
        self.arrays = max(1, symbols // 50)
        fixed = self.routines * SYMBOLS_PER_ROUTINE + self.consts + self.arrays + 1
        self.globals = max(2, symbols - fixed)
        visible = self.globals + self.consts + self.arrays + 1 + self.routines + 6
        if visible > MAX_VISIBLE_SYMBOLS:
            sys.exit("gen_large.py: %d symbols do not fit the symbol table" % symbols)
        declaration_lines = self.consts + self.globals + self.arrays + 2 + 9 * self.routines
        self.body_lines = max(1, (lines - declaration_lines) // (self.routines + 1))
        self.global_types = ["word"] + [self.rng.choice(["word", "word", "word", "byte", "integer"])
                                        for _ in range(self.globals - 1)]

    # Names visible in the current context: (scalars, arrays, functions,
    # procedures, word scalars).
    def scope(self, params=(), routine_index=None):
        scalars = ["g%d" % i for i in range(self.globals)] + list(params)
        words = ["g%d" % i for i, kind in enumerate(self.global_types) if kind == "word"]
        limit = self.routines if routine_index is None else routine_index
        functions = ["q%d" % k for k in range(limit) if k % 2 == 1]
        procedures = ["p%d" % k for k in range(limit) if k % 2 == 0]
        arrays = ["arr%d" % i for i in range(self.arrays)]
        return scalars, arrays, functions, procedures, words + list(params)

    def leaf(self, ctx, allow_const=True):
        scalars, arrays = ctx[0], ctx[1]
        roll = self.rng.random()
        if allow_const and roll < 0.3:
            return str(self.rng.randint(1, 200))
        if allow_const and roll < 0.4:
            return "c%d" % self.rng.randrange(self.consts)
        if roll < 0.5:
            return "%s[%s and 7]" % (self.rng.choice(arrays), self.rng.choice(scalars))
        return self.rng.choice(scalars)

    def operand(self, ctx):
        if self.rng.random() < 0.2:
            return "(%s %s %s)" % (self.leaf(ctx, False), self.rng.choice(["+", "-", "or"]),
                                   self.leaf(ctx))
        return self.leaf(ctx)

    def expression(self, ctx, depth):
        text = self.leaf(ctx, False)
        for level in range(depth):
            op = self.rng.choice(["+", "-", "+", "and", "or", "xor", "*", "div", "mod", "shl", "shr"])
            if op in ("div", "mod"):
                right = str(self.rng.randint(2, 9))
            elif op in ("shl", "shr"):
                right = str(self.rng.randint(1, 3))
            else:
                right = self.operand(ctx)
            text = "%s %s %s" % (text, op, right) if level == 0 else "(%s) %s %s" % (text, op, right)
        return text

    def word_argument(self, ctx):
        """A first argument of type word exactly, as the word parameters expect."""
        words = ctx[4]
        return "%s %s %s" % (self.rng.choice(words), self.rng.choice(["+", "-", "xor"]),
                             self.rng.choice([str(self.rng.randint(1, 200)), self.rng.choice(words)]))

    def condition(self, ctx):
        relop = self.rng.choice(["<", "<=", "<>", "=", ">", ">="])
        return "%s %s %s" % (self.expression(ctx, self.rng.randint(0, 2)), relop, self.leaf(ctx))

    def simple_statement(self, ctx, target_pool):
        scalars, arrays, functions, procedures, _ = ctx
        roll = self.rng.random()
        if roll < 0.06 and functions:
            return "%s := %s(%s, %s)" % (self.rng.choice(target_pool), self.rng.choice(functions),
                                         self.word_argument(ctx), self.leaf(ctx))
        if roll < 0.12 and procedures:
            return "%s(%s, %s)" % (self.rng.choice(procedures), self.word_argument(ctx),
                                   self.leaf(ctx))
        if roll < 0.20:
            return self.port_write(ctx)
        if roll < 0.30:
            return "%s[%s and 7] := %s" % (self.rng.choice(arrays), self.rng.choice(scalars),
                                          self.expression(ctx, 2))
        depth = self.depth if self.rng.random() < 0.02 else self.rng.randint(0, 4)
        return "%s := %s" % (self.rng.choice(target_pool), self.expression(ctx, depth))

    def port_write(self, ctx):
        value = self.expression(ctx, self.rng.randint(0, 2))
        if self.fpc:
            return "sink := %s" % value
        return "%s(4096, %s)" % (self.rng.choice(["outp", "outpw"]), value)

    def statements(self, ctx, targets, budget, indent, nesting):
        """A list of statements, each a list of lines, filling about `budget` lines."""
        result, used = [], 0
        while used < budget:
            stmt = self.statement(ctx, targets, budget - used, indent, nesting)
            result.append(stmt)
            used += len(stmt)
        return result

    def statement(self, ctx, targets, budget, indent, nesting):
        pad = "  " * indent
        roll = self.rng.random()
        if nesting < 3 and budget > 6 and roll < 0.12:
            inner = self.joined(self.statements(ctx, targets, min(budget - 3, 12), indent + 2,
                                                nesting + 1), indent + 2)
            head = self.rng.choice(["while %s do", "if %s then"]) % self.condition(ctx)
            return [pad + head, pad + "begin"] + inner + [pad + "end"]
        if nesting < 3 and budget > 5 and roll < 0.18:
            inner = self.joined(self.statements(ctx, targets, min(budget - 2, 8), indent + 1,
                                                nesting + 1), indent + 1)
            return [pad + "repeat"] + inner + [pad + "until " + self.condition(ctx)]
        if roll < 0.30:
            return [pad + "if %s then %s else %s" % (self.condition(ctx),
                                                     self.simple_statement(ctx, targets),
                                                     self.simple_statement(ctx, targets))]
        return [pad + self.simple_statement(ctx, targets)]

    @staticmethod
    def joined(statements, indent):
        lines = []
        for i, stmt in enumerate(statements):
            lines += stmt[:-1] + [stmt[-1] + (";" if i + 1 < len(statements) else "")]
        return lines

    def declarations(self):
        self.lines.append("program big;" if self.fpc else "program big(output);")
        for i in range(self.consts):
            self.lines.append("const c%d = %d;" % (i, self.rng.randint(1, 100)))
        self.lines.append("var sink: word;")
        for i, kind in enumerate(self.global_types):
            self.lines.append("var g%d: %s;" % (i, kind))
        for i in range(self.arrays):
            self.lines.append("var arr%d: array [0..8] of %s;" % (i, self.rng.choice(["word", "byte"])))

    def routine(self, k):
        is_function = k % 2 == 1
        name = ("q%d" if is_function else "p%d") % k
        params = ["a%d_0" % k, "a%d_1" % k]
        locals_ = ["l%d_0" % k, "l%d_1" % k]
        heading = "function %s(%s: word): word;" if is_function else "procedure %s(%s: word);"
        self.lines.append(heading % (name, ", ".join(params)))
        for local in locals_:
            self.lines.append("var %s: word;" % local)
        nested, arg = "n%d" % k, "z%d" % k
        self.lines += ["  function %s(%s: word): word;" % (nested, arg), "  begin",
                       "    %s := %s * 3 + g%d" % (nested, arg, self.rng.randrange(self.globals)),
                       "  end;", "begin"]
        ctx = self.scope(params + locals_, k)
        targets = locals_ + ["g%d" % self.rng.randrange(self.globals) for _ in range(3)]
        body = self.statements(ctx, targets, self.body_lines, 1, 0)
        body.append(["  %s := %s(%s)" % (locals_[0], nested, params[0])])
        if is_function:
            body.append(["  %s := %s + %s" % (name, locals_[0], locals_[1])])
        self.lines += self.joined(body, 1) + ["end;"]

    def declared_symbols(self):
        return self.consts + 1 + self.globals + self.arrays + self.routines * SYMBOLS_PER_ROUTINE

    def generate(self, total_lines):
        self.declarations()
        for k in range(self.routines):
            self.routine(k)
        self.lines.append("begin")
        ctx = self.scope()
        budget = max(1, total_lines - len(self.lines) - 2)
        self.lines += self.joined(self.statements(ctx, ctx[0], budget, 1, 0), 1)
        self.lines.append("end.")
        return "\n".join(self.lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, default=1000)
    parser.add_argument("--symbols", type=int, default=200)
    parser.add_argument("--depth", type=int, default=40, help="depth of the deep expressions")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dialect", choices=["tav", "fpc"], default="tav")
    parser.add_argument("-o", "--output", default="-")
    parser.add_argument("--stats", action="store_true",
                        help="print the line and declared-symbol counts on standard error")
    args = parser.parse_args()
    generator = Generator(args)
    text = generator.generate(args.lines)
    if args.stats:
        sys.stderr.write("lines %d symbols %d\n" % (text.count("\n"), generator.declared_symbols()))
    if args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
