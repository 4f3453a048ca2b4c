"""Program trees of the random tests and their printing as tav11 source text.

Trees are plain nested lists and dicts, so that the shrinker can copy them and rewrite any part
through a path of keys and indices.

Expressions (lists, first item the kind):
  ["num", n]                 decimal literal 0..65535
  ["num", n, "hex"]          the same number written in hexadecimal ($1F)
  ["num", n, "char"]         the same number (32..126) written as a character literal ('A')
  ["var", name]              variable, constant, parameter or local
  ["elem", name, index]      array element
  ["neg", e]  ["not", e]  ["plus", e]  ["paren", e]
  ["conv", "chr"|"ord"|"wrd", e]
  ["bin", op, left, right]   op: + - * / div mod and or xor shl shr < <= <> = > >=
  ["call", name, [args]]     function call, an operand like any other; no args = bare name
  ["inp", "inp"|"inpw", port]  port read: the next input value (a byte or a word)
  ["var", "true"|"false"]    the boolean constants, where no declaration of that name is visible
Statements:
  ["assign", name, e]  ["assign_elem", name, index, e]  ["outp", port, e]  ["outpw", port, e]
  ["if", cond, stmt, stmt_or_None]  ["while", cond, stmt]  ["repeat", [stmts], cond]
  ["block", [stmts]]  ["call", name, [args]]
  ["asm", text]              an _asm line (the text up to the line's end; no meaning here)
Declarations: [name, type_name, None] for a scalar, [name, type_name, [low, high]] for an array.
Routine: {"kind": "procedure"|"function", "name", "params": [[name, type]], "result": type|None,
          "vars": [decls], "routines": [routines], "body": [stmts]}, and for an interrupt
          routine (a procedure without parameters that no code calls) "vector": its address
Program: {"name", "consts": [[name, value]], "vars": [decls], "routines": [routines], "body": [stmts],
          optional "inputs": [values the port reads take, in order], printed as a "# input:" line}
A constant may carry the written form of its value as a third item ("hex" or "char").
"""

MULTIPLICATIVE = ("*", "/", "div", "mod", "and", "shl", "shr")
ADDITIVE = ("+", "-", "or", "xor")
RELATIONAL = ("<", "<=", "<>", "=", ">", ">=")

LEVEL_RELATION, LEVEL_ADD, LEVEL_MUL, LEVEL_FACTOR = 1, 2, 3, 4


def level(e):
    if e[0] != "bin":
        return LEVEL_FACTOR
    if e[1] in MULTIPLICATIVE:
        return LEVEL_MUL
    if e[1] in ADDITIVE:
        return LEVEL_ADD
    return LEVEL_RELATION


def format_operand(e, needs_parens):
    text = format_expr(e)
    return "(" + text + ")" if needs_parens else text


def format_number(value, form=None):
    """A literal in its written form: decimal, hexadecimal or a character literal."""
    if form == "hex":
        return ("$%X" if value % 3 else "$%04x") % value
    if form == "char":
        return "'%s'" % ("''" if value == 39 else chr(value))
    return str(value)


def format_expr(e):
    kind = e[0]
    if kind == "num":
        return format_number(e[1], e[2] if len(e) > 2 else None)
    if kind == "inp":
        return "%s(%s)" % (e[1], format_expr(e[2]))
    if kind == "var":
        return e[1]
    if kind == "elem":
        return "%s[%s]" % (e[1], format_expr(e[2]))
    if kind in ("neg", "not", "plus"):
        sign = {"neg": "-", "not": "not ", "plus": "+"}[kind]
        inner = e[1]
        if inner[0] in ("neg", "plus") or (kind != "not" and inner[0] == "not"):
            sign += " "
        return sign + format_operand(inner, level(inner) < LEVEL_FACTOR)
    if kind == "paren":
        return "(" + format_expr(e[1]) + ")"
    if kind == "conv":
        return "%s(%s)" % (e[1], format_expr(e[2]))
    if kind == "call":
        return e[1] + format_args(e[2])
    if kind == "bin":
        return format_binary(e)
    raise ValueError("unknown expression kind %r" % (kind,))


def format_binary(e):
    op, left, right = e[1], e[2], e[3]
    own = level(e)
    # Left-associative levels: a left operand of the same level needs no parentheses, a right one
    # does; relational operands are always simple expressions.
    left_parens = level(left) < own or (own == LEVEL_RELATION and level(left) == own)
    right_parens = level(right) <= own
    return "%s %s %s" % (format_operand(left, left_parens), op, format_operand(right, right_parens))


def format_args(args):
    if not args:
        return ""
    return "(" + ", ".join(format_expr(a) for a in args) + ")"


def format_statement(s, indent):
    pad = "  " * indent
    kind = s[0]
    if kind == "assign":
        return [pad + "%s := %s" % (s[1], format_expr(s[2]))]
    if kind == "assign_elem":
        return [pad + "%s[%s] := %s" % (s[1], format_expr(s[2]), format_expr(s[3]))]
    if kind in ("outp", "outpw"):
        return [pad + "%s(%s, %s)" % (kind, format_expr(s[1]), format_expr(s[2]))]
    if kind == "call":
        return [pad + s[1] + format_args(s[2])]
    if kind == "asm":
        return [pad + "_asm " + s[1]]
    if kind == "block":
        return [pad + "begin"] + format_statement_list(s[1], indent + 1) + [pad + "end"]
    if kind == "if":
        return format_if(s, indent)
    if kind == "while":
        return [pad + "while %s do" % format_expr(s[1])] + format_statement(s[2], indent + 1)
    if kind == "repeat":
        return ([pad + "repeat"] + format_statement_list(s[1], indent + 1)
                + [pad + "until %s" % format_expr(s[2])])
    raise ValueError("unknown statement kind %r" % (kind,))


def format_if(s, indent):
    pad = "  " * indent
    then_part = s[2]
    if s[3] is not None and then_part[0] in ("if", "while"):
        # An inner if (also as the end of a while) would take the else for itself.
        then_part = ["block", [then_part]]
    lines = [pad + "if %s then" % format_expr(s[1])] + format_statement(then_part, indent + 1)
    if s[3] is not None:
        lines += [pad + "else"] + format_statement(s[3], indent + 1)
    return lines


def format_statement_list(statements, indent):
    """Statements separated by ';' (none after the last: there is no empty statement)."""
    lines = []
    for i, s in enumerate(statements):
        text = format_statement(s, indent)
        if i + 1 < len(statements) and s[0] == "asm":
            text.append("  " * indent + ";")  # the _asm line takes the rest of its line
        elif i + 1 < len(statements):
            text[-1] += ";"
        lines += text
    return lines


def format_type(decl):
    name, type_name, bounds = decl
    if bounds is None:
        return type_name
    return "array [%d..%d] of %s" % (bounds[0], bounds[1], type_name)


def format_declarations(decls, indent):
    pad = "  " * indent
    return [pad + "var %s: %s;" % (d[0], format_type(d)) for d in decls]


def format_params(params):
    """Parameters grouped by runs of the same type: (a, b: word; c: byte)."""
    if not params:
        return ""
    groups = []
    for name, type_name in params:
        if groups and groups[-1][1] == type_name:
            groups[-1][0].append(name)
        else:
            groups.append([[name], type_name])
    return "(" + "; ".join("%s: %s" % (", ".join(names), t) for names, t in groups) + ")"


def format_routine(r, indent):
    pad = "  " * indent
    head = "%s %s%s" % (r["kind"], r["name"], format_params(r["params"]))
    if r["kind"] == "function":
        head += ": " + r["result"]
    lines = [pad + head + ";"]
    if r.get("vector") is not None:
        lines.append(pad + "interrupt $%04X;" % r["vector"])
    lines += format_declarations(r["vars"], indent + 1)
    for nested in r["routines"]:
        lines += format_routine(nested, indent + 1)
    lines += [pad + "begin"] + format_statement_list(r["body"], indent + 1) + [pad + "end;"]
    return lines


def format_program(p):
    lines = ["program %s(output);" % p["name"]]
    if p.get("inputs"):
        lines.insert(0, "# input: " + ",".join(str(v) for v in p["inputs"]))
    lines += ["const %s = %s;" % (c[0], format_number(c[1], c[2] if len(c) > 2 else None))
              for c in p["consts"]]
    lines += format_declarations(p["vars"], 0)
    for r in p["routines"]:
        lines += format_routine(r, 0)
    lines += ["begin"] + format_statement_list(p["body"], 1) + ["end."]
    return "\n".join(lines) + "\n"
