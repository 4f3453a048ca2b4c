"""Types and value rules of the tav11 language, as the random tests expect the compiler to apply them.

An expression's type is BOOL, LIT (a bare decimal literal, still free to adapt to its neighbour) or a
(bits, signed) pair for the integer types. Values are plain Python ints inside their type's range
(negative for signed types) and Python bools for booleans. Every rule of the language that decides a
type or a value lives here, so that the evaluator and the generator agree on one meaning:
- a literal next to an 8-bit operand acts as a byte when it fits 0..255, otherwise as a word;
- a negated literal is a signed integer;
- an operation takes the wider width, and is signed when either operand is signed;
- an operand is widened or reinterpreted to the operation's type, results wrap at its width.
"""

BOOL = "bool"
LIT = "lit"
U8 = (8, False)
S8 = (8, True)
U16 = (16, False)
S16 = (16, True)

DECLARED_TYPES = {"boolean": BOOL, "byte": U8, "char": U8, "sint": S8, "word": U16, "integer": S16}
NUMERIC_NAMES = ("byte", "char", "sint", "word", "integer")

ARITHMETIC_OPS = ("+", "-", "*", "div", "mod", "and", "or", "xor", "shl", "shr")
COMPARISON_OPS = ("<", "<=", "<>", "=", ">", ">=")
BOOLEAN_OPS = ("and", "or", "xor")
MAX_SHIFT = 15


class InvalidProgram(Exception):
    """The program has no defined meaning (ill-typed, division by zero, unset variable, ...)."""


def concrete(t):
    """The type of a value on its own: a lone literal is a word."""
    return U16 if t == LIT else t


def wrap(value, t):
    """The value taken modulo the width of integer type t, in t's range."""
    bits, signed = t
    value &= (1 << bits) - 1
    if signed and value >= 1 << (bits - 1):
        value -= 1 << bits
    return value


def adapt_literal(value, other):
    """The type a literal takes next to an operand of type other."""
    if other != LIT and other[0] == 8 and 0 <= value <= 255:
        return U8
    return U16


def operation_type(left_type, left_value, right_type, right_value):
    """The common integer type of a binary operation on two numeric operands."""
    if left_type == LIT:
        left_type = adapt_literal(left_value, right_type)
    if right_type == LIT:
        right_type = adapt_literal(right_value, left_type)
    return (max(left_type[0], right_type[0]), left_type[1] or right_type[1])


def convert(value, source, target):
    """A value of type source written to a destination of declared type target."""
    if target == BOOL or source == BOOL:
        if target != source:
            raise InvalidProgram("boolean mixed with a number")
        return value
    return wrap(value, target)


def divide(a, b, t):
    """div and mod at type t: truncation toward zero (C-style) for both signednesses."""
    if b == 0:
        raise InvalidProgram("division by zero")
    quotient = abs(a) // abs(b)
    if (a < 0) != (b < 0):
        quotient = -quotient
    return wrap(quotient, t), wrap(a - quotient * b, t)


def shift(op, value, count, t):
    """The count is the low byte of the right operand; 16 or more shifts every bit out."""
    count &= 0xFF
    if op == "shl":
        return wrap(value << count, t)
    if t[1]:
        return wrap(value >> count, t)
    return wrap((value & ((1 << t[0]) - 1)) >> count, t)


def arithmetic(op, a, b, t):
    """A binary integer operation on two values already converted to type t."""
    if op == "+":
        return wrap(a + b, t)
    if op == "-":
        return wrap(a - b, t)
    if op == "*":
        return wrap(a * b, t)
    if op == "div":
        return divide(a, b, t)[0]
    if op == "mod":
        return divide(a, b, t)[1]
    if op == "and":
        return wrap(a & b, t)
    if op == "or":
        return wrap(a | b, t)
    if op == "xor":
        return wrap(a ^ b, t)
    if op in ("shl", "shr"):
        return shift(op, a, b, t)
    raise InvalidProgram("unknown operator " + op)


def compare(op, a, b):
    return {"<": a < b, "<=": a <= b, "<>": a != b, "=": a == b, ">": a > b, ">=": a >= b}[op]


def binary(op, left_type, left_value, right_type, right_value):
    """Type and value of a binary expression whose operands have been evaluated."""
    if left_type == BOOL or right_type == BOOL:
        return boolean_binary(op, left_type, left_value, right_type, right_value)
    t = operation_type(left_type, left_value, right_type, right_value)
    a, b = wrap(left_value, t), wrap(right_value, t)
    if op in COMPARISON_OPS:
        return BOOL, compare(op, a, b)
    return t, arithmetic(op, a, b, t)


def boolean_binary(op, left_type, left_value, right_type, right_value):
    if left_type != BOOL or right_type != BOOL:
        raise InvalidProgram("boolean mixed with a number in " + op)
    if op == "and":
        return BOOL, left_value and right_value
    if op == "or":
        return BOOL, left_value or right_value
    if op in ("xor", "<>"):
        return BOOL, left_value != right_value
    if op == "=":
        return BOOL, left_value == right_value
    raise InvalidProgram("operator %s on booleans" % op)


def negate(operand_type, value, is_literal):
    """Unary minus: a negated literal is a signed integer, anything else keeps its type."""
    if operand_type == BOOL:
        raise InvalidProgram("minus of a boolean")
    if is_literal:
        return S16, wrap(-value, S16)
    t = concrete(operand_type)
    return t, wrap(-value, t)


def complement(operand_type, value):
    """not: logical on booleans, bitwise at the operand's width on numbers."""
    if operand_type == BOOL:
        return BOOL, not value
    t = concrete(operand_type)
    return t, wrap(~value, t)


def conversion(name, operand_type, value):
    """chr, ord and wrd: a boolean counts as 0 or 1, numbers are truncated or extended."""
    if operand_type == BOOL:
        value = 1 if value else 0
    target = {"chr": U8, "ord": S16, "wrd": U16}[name]
    return target, wrap(value, target)


def port_value(t, value, width):
    """The bits an outp (width 1) or outpw (width 2) writes for a value of type t."""
    if t == BOOL:
        raise InvalidProgram("boolean written to a port")
    return value & (0xFF if width == 1 else 0xFFFF)
