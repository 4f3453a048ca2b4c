"""Reads tav11 program text into the program trees of syntax.py (the evaluator's input).

A small recursive-descent parser over the language's program subset: constants, scalar and array
variables, nested procedures and functions with value parameters, the statements, and expressions
with the compiler's precedence (unary operators tightest, then multiplicative, additive, and at most
one relational operator). Lines starting with '#' are comments; a "# input: v1,v2,..." line gives
the values the program's port reads take. An _asm line is kept as its text; units are not read.
"""
import re

KEYWORDS = {"and", "array", "begin", "boolean", "byte", "char", "chr", "const", "div", "do", "else",
            "end", "function", "if", "inp", "inpw", "integer", "mod", "not", "of", "or", "ord", "outp",
            "outpw", "procedure", "program", "real", "repeat", "shl", "shr", "sint", "then", "until", "var",
            "while", "word", "wrd", "xor"}
TYPE_NAMES = ("boolean", "byte", "char", "sint", "word", "integer", "real")
MULTIPLICATIVE = ("*", "/", "div", "mod", "and", "shl", "shr")
ADDITIVE = ("+", "-", "or", "xor")
RELATIONAL = ("<", "<=", "<>", "=", ">", ">=")
TOKEN = re.compile(r"\s*(?:([A-Za-z_][A-Za-z0-9_]*)|([0-9]+|\$[0-9A-Fa-f]{1,4}|'(?:''|[ -~])')|"
                   r"(:=|\.\.|<=|>=|<>|[-+*/()\[\],;:.<>=]))")


class SourceError(Exception):
    pass


def number_value(text):
    """The value of a decimal, hexadecimal ($1F) or character ('A') literal."""
    if text.startswith("$"):
        return int(text[1:], 16)
    if text.startswith("'"):
        return ord(text[1])
    return int(text) % 65536


def number_form(text):
    """How a literal is written: None for decimal, "hex" or "char"."""
    return {"$": "hex", "'": "char"}.get(text[0])


def literal(token):
    """The expression tree of a number token, with its written form."""
    return ["num", token[1]] + ([token[2]] if token[2] else [])


def input_values(text):
    """The values of the "# input:" comment lines, in order."""
    values = []
    for line in text.splitlines():
        key, _, rest = line[1:].partition(":")
        if line.startswith("#") and key.strip() == "input":
            values += [int(v, 0) for v in rest.replace(" ", "").split(",") if v]
    return values


def tokenize(text):
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    source = "\n".join(lines)
    tokens, pos = [], 0
    while True:
        match = TOKEN.match(source, pos)
        if not match:
            if source[pos:].strip():
                raise SourceError("cannot read %r" % source[pos:pos + 20])
            return tokens
        word, number, symbol = match.groups()
        if word == "_asm":
            # The rest of the line, without the one character after _asm, is assembler text.
            end = source.find("\n", match.end())
            end = len(source) if end < 0 else end
            tokens.append(("asm", source[match.end() + 1:end]))
            pos = end
            continue
        if number is not None:
            tokens.append(("num", number_value(number), number_form(number)))
        else:
            tokens.append(("word", word) if word is not None else ("sym", symbol))
        pos = match.end()


class Parser:
    def __init__(self, text):
        self.tokens = tokenize(text) + [("eof", None)]
        self.pos = 0

    def peek(self):
        return self.tokens[self.pos][1]

    def take(self):
        token = self.tokens[self.pos]
        self.pos += 1
        return token[1]

    def expect(self, value):
        if self.peek() != value:
            raise SourceError("expected %r but found %r" % (value, self.peek()))
        self.take()

    def name(self):
        kind, value = self.tokens[self.pos][:2]
        if kind != "word" or value in KEYWORDS:
            raise SourceError("expected a name but found %r" % (value,))
        self.pos += 1
        return value

    def number(self):
        kind, value = self.tokens[self.pos][:2]
        if kind != "num":
            raise SourceError("expected a number but found %r" % (value,))
        self.pos += 1
        return value


def parse_program(text):
    p = Parser(text)
    p.expect("program")
    program = {"name": p.name(), "consts": [], "vars": [], "routines": []}
    p.expect("(")
    names = [p.name()]
    while p.peek() == ",":
        p.take()
        names.append(p.name())
    p.expect(")")
    p.expect(";")
    while p.peek() == "const":
        p.take()
        name = p.name()
        p.expect("=")
        form = p.tokens[p.pos][2] if p.tokens[p.pos][0] == "num" else None
        program["consts"].append([name, p.number()] + ([form] if form else []))
        p.expect(";")
    program["vars"] = parse_var_section(p)
    program["routines"] = parse_routines(p)
    p.expect("begin")
    program["body"] = parse_statement_list(p, "end")
    p.expect("end")
    p.expect(".")
    inputs = input_values(text)
    if inputs:
        program["inputs"] = inputs
    return program


def parse_var_section(p):
    decls = []
    while p.peek() == "var":
        p.take()
        names = parse_name_list(p)
        p.expect(":")
        type_name, bounds = parse_type(p)
        decls += [[n, type_name, bounds] for n in names]
        p.expect(";")
    return decls


def parse_name_list(p):
    names = [p.name()]
    while p.peek() == ",":
        p.take()
        names.append(p.name())
    return names


def parse_type(p):
    bounds = None
    if p.peek() == "array":
        p.take()
        p.expect("[")
        low = p.number()
        p.expect("..")
        high = p.number()
        p.expect("]")
        p.expect("of")
        bounds = [low, high]
    type_name = p.take()
    if type_name not in TYPE_NAMES:
        raise SourceError("unsupported type %r" % (type_name,))
    return type_name, bounds


def parse_routines(p):
    routines = []
    while p.peek() in ("procedure", "function"):
        routines.append(parse_routine(p))
    return routines


def parse_routine(p):
    kind = p.take()
    r = {"kind": kind, "name": p.name(), "params": [], "result": None}
    if p.peek() == "(":
        p.take()
        while True:
            names = parse_name_list(p)
            p.expect(":")
            type_name, bounds = parse_type(p)
            if bounds is not None:
                raise SourceError("array parameters are not supported")
            r["params"] += [[n, type_name] for n in names]
            if p.peek() != ";":
                break
            p.take()
        p.expect(")")
    if kind == "function":
        p.expect(":")
        r["result"] = p.take()
    p.expect(";")
    if kind == "procedure" and p.peek() == "interrupt":
        p.take()
        r["vector"] = p.take()
        p.expect(";")
    r["vars"] = parse_var_section(p)
    r["routines"] = parse_routines(p)
    p.expect("begin")
    r["body"] = parse_statement_list(p, "end")
    p.expect("end")
    p.expect(";")
    return r


def parse_statement_list(p, terminator):
    statements = []
    if p.peek() == terminator:
        return statements
    statements.append(parse_statement(p))
    while p.peek() == ";":
        p.take()
        statements.append(parse_statement(p))
    return statements


def parse_statement(p):
    token = p.peek()
    if p.tokens[p.pos][0] == "asm":
        p.take()
        return ["asm", token]
    if token == "begin":
        p.take()
        body = parse_statement_list(p, "end")
        p.expect("end")
        return ["block", body]
    if token == "if":
        return parse_if(p)
    if token == "while":
        p.take()
        cond = parse_expression(p)
        p.expect("do")
        return ["while", cond, parse_statement(p)]
    if token == "repeat":
        p.take()
        body = parse_statement_list(p, "until")
        p.expect("until")
        return ["repeat", body, parse_expression(p)]
    if token in ("outp", "outpw"):
        p.take()
        p.expect("(")
        port = parse_expression(p)
        p.expect(",")
        value = parse_expression(p)
        p.expect(")")
        return [token, port, value]
    return parse_identifier_statement(p)


def parse_if(p):
    p.expect("if")
    cond = parse_expression(p)
    p.expect("then")
    then_part = parse_statement(p)
    else_part = None
    if p.peek() == "else":
        p.take()
        else_part = parse_statement(p)
    return ["if", cond, then_part, else_part]


def parse_identifier_statement(p):
    name = p.name()
    if p.peek() == "[":
        p.take()
        index = parse_expression(p)
        p.expect("]")
        p.expect(":=")
        return ["assign_elem", name, index, parse_expression(p)]
    if p.peek() == ":=":
        p.take()
        return ["assign", name, parse_expression(p)]
    return ["call", name, parse_arguments(p)]


def parse_arguments(p):
    if p.peek() != "(":
        return []
    p.take()
    args = [parse_expression(p)]
    while p.peek() == ",":
        p.take()
        args.append(parse_expression(p))
    p.expect(")")
    return args


def parse_expression(p):
    left = parse_simple(p)
    if p.peek() in RELATIONAL:
        op = p.take()
        left = ["bin", op, left, parse_simple(p)]
    return left


def parse_simple(p):
    left = parse_term(p)
    while p.peek() in ADDITIVE:
        op = p.take()
        left = ["bin", op, left, parse_term(p)]
    return left


def parse_term(p):
    left = parse_factor(p)
    while p.peek() in MULTIPLICATIVE:
        op = p.take()
        left = ["bin", op, left, parse_factor(p)]
    return left


def parse_factor(p):
    kind, value = p.tokens[p.pos][:2]
    if kind == "num":
        token = p.tokens[p.pos]
        p.take()
        return literal(token)
    if value in ("-", "+", "not"):
        p.take()
        return [{"-": "neg", "+": "plus", "not": "not"}[value], parse_factor(p)]
    if value == "(":
        p.take()
        inner = parse_expression(p)
        p.expect(")")
        return ["paren", inner]
    if value in ("inp", "inpw"):
        p.take()
        p.expect("(")
        port = parse_expression(p)
        p.expect(")")
        return ["inp", value, port]
    if value in ("chr", "ord", "wrd"):
        p.take()
        p.expect("(")
        inner = parse_expression(p)
        p.expect(")")
        return ["conv", value, inner]
    name = p.name()
    if p.peek() == "[":
        p.take()
        index = parse_expression(p)
        p.expect("]")
        return ["elem", name, index]
    if p.peek() == "(":
        return ["call", name, parse_arguments(p)]
    return ["var", name]
