"""Types and value rules of the tav11 language, as the random tests expect the compiler to apply them.

An expression's type is BOOL, LIT (a bare decimal literal, still free to adapt to its neighbour), REAL
or a (bits, signed) pair for the integer types. Values are plain Python ints inside their type's range
(negative for signed types), Python bools for booleans, and for a real the signed 32-bit pattern of
its 16.16 fixed-point value (65536 is 1.0). Every rule of the language that decides a
type or a value lives here, so that the evaluator and the generator agree on one meaning:
- a literal next to an 8-bit operand acts as a byte when it fits 0..255, otherwise as a word;
- a negated literal is a signed integer;
- an operation takes the wider width, and is signed when either operand is signed;
- an operand is widened or reinterpreted to the operation's type, results wrap at its width;
- an operation with a real operand, and every `/`, is real (see the real rules below).
"""

BOOL = "bool"
LIT = "lit"
U8 = (8, False)
S8 = (8, True)
U16 = (16, False)
S16 = (16, True)

REAL = "real"

DECLARED_TYPES = {"boolean": BOOL, "byte": U8, "char": U8, "sint": S8, "word": U16, "integer": S16,
                  "real": REAL}
NUMERIC_NAMES = ("byte", "char", "sint", "word", "integer")

ARITHMETIC_OPS = ("+", "-", "*", "/", "div", "mod", "and", "or", "xor", "shl", "shr")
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
    if target == REAL:
        return to_real(value, source)
    if source == REAL:
        return wrap(value >> 16, target)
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
    if op == "/" or REAL in (left_type, right_type):
        return real_binary(op, left_type, left_value, right_type, right_value)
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
    if operand_type == REAL:
        return REAL, wrap(-value, REAL_BITS)
    if is_literal:
        return S16, wrap(-value, S16)
    t = concrete(operand_type)
    return t, wrap(-value, t)


def complement(operand_type, value):
    """not: logical on booleans, bitwise at the operand's width on numbers."""
    if operand_type == BOOL:
        return BOOL, not value
    if operand_type == REAL:
        return REAL, wrap(~value, REAL_BITS)
    t = concrete(operand_type)
    return t, wrap(~value, t)


def conversion(name, operand_type, value):
    """chr, ord and wrd: a boolean counts as 0 or 1, numbers are truncated or extended."""
    if operand_type == BOOL:
        value = 1 if value else 0
    if operand_type == REAL:
        raise InvalidProgram("%s of a real" % name)
    target = {"chr": U8, "ord": S16, "wrd": U16}[name]
    return target, wrap(value, target)


def port_value(t, value, width):
    """The bits an outp (width 1) or outpw (width 2) writes for a value of type t."""
    if t == BOOL:
        raise InvalidProgram("boolean written to a port")
    if t == REAL:
        value >>= 16
    return value & (0xFF if width == 1 else 0xFFFF)


# Reals: signed 16.16 fixed point in 32 bits. An integer becomes a real with a zero fraction, its
# 16 bits (a byte widened first by its signedness) as the high word, so a word above 32767 reads
# as a negative real; a real stored into an integer keeps its integer part, the high word. + and -
# wrap at 32 bits, * keeps the middle 32 bits of the 64-bit two's-complement product (rounding
# down), / is the quotient of the 16.16 values truncated toward zero, undefined when it does not
# fit or the divisor is 0. Comparisons are exact; div, mod, shifts, and, chr, ord and wrd do not
# take reals.

REAL_BITS = (32, True)
REAL_ONE = 1 << 16


def to_real(value, t):
    """The real with the integer value (of type t) as its integer part."""
    if t == REAL:
        return value
    if t == BOOL:
        raise InvalidProgram("boolean mixed with a real")
    return wrap((value & 0xFFFF) << 16, REAL_BITS)


def real_quotient(a, b):
    if b == 0:
        raise InvalidProgram("real division by zero")
    quotient = abs(a) * REAL_ONE // abs(b)
    if (a < 0) != (b < 0):
        quotient = -quotient
    if not -(1 << 31) <= quotient < 1 << 31:
        raise InvalidProgram("real quotient does not fit")
    return quotient


def real_binary(op, left_type, left_value, right_type, right_value):
    """A binary operation with a real operand, or a `/`: both operands made real."""
    if left_type == LIT:
        left_type = U16
    if right_type == LIT:
        right_type = U16
    a, b = to_real(left_value, left_type), to_real(right_value, right_type)
    if op in COMPARISON_OPS:
        return BOOL, compare(op, a, b)
    if op == "+":
        return REAL, wrap(a + b, REAL_BITS)
    if op == "-":
        return REAL, wrap(a - b, REAL_BITS)
    if op == "*":
        return REAL, wrap((a * b) >> 16, REAL_BITS)
    if op == "/":
        return REAL, real_quotient(a, b)
    if op in ("or", "xor"):
        return REAL, wrap(a | b if op == "or" else a ^ b, REAL_BITS)
    raise InvalidProgram("%s does not take a real" % op)
