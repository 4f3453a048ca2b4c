#!/usr/bin/env python3
"""Reference interpreter of tav11 programs: computes the port writes a program must make.

It walks the program tree of syntax.py with the rules of meaning.py. A frame holds the values of
one running routine (parameters, locals, the function result); names are looked up in the frame,
then among the globals, since a routine sees only its own variables and the program's. Routines
are found along the chain of enclosing routine scopes. Every read of an unset variable, index out
of the array, division by zero, shift count outside 0..15 or run longer than the step limit raises
InvalidProgram: such a program has no meaning to compare against. Port reads (inp, inpw) take
the program's input values one by one, in the order the expressions are evaluated (left operand
first).

Usage: evaluate.py PROGRAM.pas   prints the expected port log as JSON.
"""
import json
import sys

import meaning
from meaning import BOOL, LIT, InvalidProgram

PORT_LOW, PORT_HIGH = 0x1000, 0x10FF
DEFAULT_STEP_LIMIT = 200000
MAX_CALL_DEPTH = 50
# The built-in boolean constants, meant where no declaration of the name is visible.
BOOLEAN_NAMES = {"true": True, "false": False}


def declared_type(type_name):
    if type_name not in meaning.DECLARED_TYPES:
        raise InvalidProgram("type %s is not covered" % type_name)
    return meaning.DECLARED_TYPES[type_name]


def new_storage(decl):
    """A variable's initial (unset) value: None, or a list of None for an array, which holds the
    elements 0 to N whatever its lower bound."""
    bounds = decl[2]
    return None if bounds is None else [None] * (bounds[1] + 1)


class Scope:
    """The names one routine (or the program) declares: variables, routines, its parent scope."""

    def __init__(self, decls, routines, parent, routine=None):
        self.types = {d[0]: d for d in decls}
        self.routines = {r["name"]: r for r in routines}
        self.parent = parent
        self.routine = routine
        self.child_scopes = {}

    def find_routine(self, name):
        scope = self
        while scope is not None:
            if name in scope.routines:
                return scope.routines[name], scope
            scope = scope.parent
        raise InvalidProgram("no routine " + name)

    def scope_of(self, routine):
        """The scope of a routine declared here (made once, kept for later calls)."""
        key = id(routine)
        if key not in self.child_scopes:
            decls = [[n, t, None] for n, t in routine["params"]] + routine["vars"]
            self.child_scopes[key] = Scope(decls, routine["routines"], self, routine)
        return self.child_scopes[key]


class Frame:
    def __init__(self, scope):
        self.scope = scope
        self.values = {name: new_storage(d) for name, d in scope.types.items()}
        self.result = None


class Evaluator:
    def __init__(self, program, step_limit=DEFAULT_STEP_LIMIT):
        self.program = program
        decls = program["vars"] + [[c[0], "word", None] for c in program["consts"]]
        self.global_scope = Scope(decls, program["routines"], None)
        self.globals = Frame(self.global_scope)
        # Globals lie in memory in the order of their declarations.
        self.next_global = {d[0]: n for d, n in zip(program["vars"], program["vars"][1:])}
        for name, value in (c[:2] for c in program["consts"]):
            self.globals.values[name] = value & 0xFFFF
        self.ports = []
        self.inputs = list(program.get("inputs", []))
        self.steps = 0
        self.step_limit = step_limit
        self.depth = 0

    def run(self):
        self.execute_list(self.program["body"], self.globals)
        return self.ports

    # Variables ---------------------------------------------------------------------------------

    def locate(self, name, frame):
        """(frame, declaration) of a variable name; a constant is a word global. A name that
        an enclosing routine declares is out of reach: that routine's frame is not linked."""
        if name in frame.scope.types:
            return frame, frame.scope.types[name]
        scope = frame.scope.parent
        while scope is not None and scope is not self.global_scope:
            if name in scope.types:
                raise InvalidProgram("%s belongs to an enclosing routine" % name)
            scope = scope.parent
        if name in self.global_scope.types:
            return self.globals, self.global_scope.types[name]
        raise InvalidProgram("unknown variable " + name)

    def read(self, name, frame):
        f, decl = self.locate(name, frame)
        if decl[2] is not None:
            raise InvalidProgram("array %s used without index" % name)
        value = f.values[name]
        if value is None:
            raise InvalidProgram("variable %s read before it was set" % name)
        return declared_type(decl[1]), value

    def element_slot(self, name, index_expr, frame):
        f, decl = self.locate(name, frame)
        if decl[2] is None:
            raise InvalidProgram("%s is not an array" % name)
        index_type, index = self.expr(index_expr, frame)
        if index_type == BOOL:
            raise InvalidProgram("boolean index")
        cells = f.values[name]
        if index >= len(cells) and f is self.globals:
            return self.element_past_end(name, index, decl)
        if not 0 <= index < len(cells):
            raise InvalidProgram("index %d outside %s" % (index, name))
        return cells, index, declared_type(decl[1])

    def element_past_end(self, name, index, decl):
        """An index past the end of a global array reaches the globals declared after it: where
        the next one is an array of the same element type, it is that array's element (index
        less the first array's length). Any other neighbour has no meaning here."""
        cells = self.globals.values[name]
        following = self.next_global.get(name)
        if following is None or following[2] is None or following[1] != decl[1]:
            raise InvalidProgram("index %d outside %s" % (index, name))
        next_cells = self.globals.values[following[0]]
        index -= len(cells)
        if index >= len(next_cells):
            return self.element_past_end(following[0], index, following)
        return next_cells, index, declared_type(decl[1])

    def read_element(self, name, index_expr, frame):
        cells, index, t = self.element_slot(name, index_expr, frame)
        if cells[index] is None:
            raise InvalidProgram("element %s[%d] read before it was set" % (name, index))
        return t, cells[index]

    def assign(self, name, source_type, value, frame):
        routine = frame.scope.routine
        if name not in frame.scope.types and routine is not None and routine["name"] == name:
            if routine["kind"] != "function":
                raise InvalidProgram("assignment to procedure " + name)
            frame.result = meaning.convert(value, source_type, declared_type(routine["result"]))
            return
        f, decl = self.locate(name, frame)
        if decl[2] is not None:
            raise InvalidProgram("array %s assigned without index" % name)
        f.values[name] = meaning.convert(value, source_type, declared_type(decl[1]))

    # Expressions -------------------------------------------------------------------------------

    def expr(self, e, frame):
        """(type, value) of an expression; the type follows meaning.py."""
        kind = e[0]
        if kind == "num":
            return LIT, e[1] & 0xFFFF
        if kind == "var":
            return self.variable(e[1], frame)
        if kind == "elem":
            return self.read_element(e[1], e[2], frame)
        if kind in ("paren", "plus"):
            return self.expr(e[1], frame)
        if kind == "neg":
            t, v = self.expr(e[1], frame)
            return meaning.negate(t, v, t == LIT)
        if kind == "not":
            return meaning.complement(*self.expr(e[1], frame))
        if kind == "conv":
            return meaning.conversion(e[1], *self.expr(e[2], frame))
        if kind == "bin":
            lt, lv = self.expr(e[2], frame)
            rt, rv = self.expr(e[3], frame)
            check_dropped_read(e, lv, rv)
            return meaning.binary(e[1], lt, lv, rt, rv)
        if kind == "call":
            return self.call_function(e[1], e[2], frame)
        if kind == "inp":
            return self.port_read(e[1], e[2], frame)
        raise InvalidProgram("unknown expression kind %r" % (kind,))

    def port_read(self, builtin, port_expr, frame):
        """inp or inpw: the port address first, then the next input value (its low byte for inp)."""
        _, address = self.expr(port_expr, frame)
        if not PORT_LOW <= address & 0xFFFF <= PORT_HIGH:
            raise InvalidProgram("port address %d outside the port window" % address)
        if not self.inputs:
            raise InvalidProgram("more port reads than input values")
        value = self.inputs.pop(0)
        return (meaning.U8, value & 0xFF) if builtin == "inp" else (meaning.U16, value & 0xFFFF)

    def variable(self, name, frame):
        """A plain name: a variable, the running function's result, or a call without arguments."""
        routine = frame.scope.routine
        if name not in frame.scope.types and routine is not None and routine["name"] == name \
                and routine["kind"] == "function":
            if frame.result is None:
                raise InvalidProgram("result of %s read before it was set" % name)
            return declared_type(routine["result"]), frame.result
        scope = frame.scope
        while scope is not None:
            if name in scope.types:
                return self.read(name, frame)
            if name in scope.routines:
                return self.call_function(name, [], frame)
            scope = scope.parent
        if name in BOOLEAN_NAMES:
            return BOOL, BOOLEAN_NAMES[name]
        raise InvalidProgram("unknown name " + name)

    # Calls -------------------------------------------------------------------------------------

    def call_function(self, name, args, frame):
        routine, owner = frame.scope.find_routine(name)
        if routine["kind"] != "function":
            raise InvalidProgram("procedure %s used as a value" % name)
        result = self.call(routine, owner, args, frame)
        if result is None:
            raise InvalidProgram("function %s returned no result" % name)
        return declared_type(routine["result"]), result

    def call(self, routine, owner, args, frame):
        """Runs a routine with its arguments converted to the parameter types; returns its result."""
        if len(args) != len(routine["params"]):
            raise InvalidProgram("wrong argument count for " + routine["name"])
        values = [self.expr(a, frame) for a in args]
        callee = Frame(owner.scope_of(routine))
        for (name, type_name), (t, v) in zip(routine["params"], values):
            callee.values[name] = meaning.convert(v, t, declared_type(type_name))
        # A call counts as a step: calls inside expressions may multiply without any statement.
        self.steps += 1
        if self.steps > self.step_limit:
            raise InvalidProgram("step limit reached")
        self.depth += 1
        if self.depth > MAX_CALL_DEPTH:
            raise InvalidProgram("calls nested too deeply")
        self.execute_list(routine["body"], callee)
        self.depth -= 1
        return callee.result

    # Statements --------------------------------------------------------------------------------

    def execute_list(self, statements, frame):
        for s in statements:
            self.execute(s, frame)

    def execute(self, s, frame):
        self.steps += 1
        if self.steps > self.step_limit:
            raise InvalidProgram("step limit reached")
        kind = s[0]
        if kind == "assign":
            self.assign(s[1], *self.expr(s[2], frame), frame)
        elif kind == "assign_elem":
            cells, index, t = self.element_slot(s[1], s[2], frame)
            value_type, value = self.expr(s[3], frame)
            cells[index] = meaning.convert(value, value_type, t)
        elif kind in ("outp", "outpw"):
            self.port_write(s, frame)
        elif kind == "call":
            routine, owner = frame.scope.find_routine(s[1])
            self.call(routine, owner, s[2], frame)
        elif kind == "block":
            self.execute_list(s[1], frame)
        elif kind == "asm":
            pass  # the generator's _asm lines change no variable
        else:
            self.control(s, frame)

    def control(self, s, frame):
        kind = s[0]
        if kind == "if":
            if self.condition(s[1], frame):
                self.execute(s[2], frame)
            elif s[3] is not None:
                self.execute(s[3], frame)
        elif kind == "while":
            while self.condition(s[1], frame):
                self.execute(s[2], frame)
                self.steps += 1
                if self.steps > self.step_limit:
                    raise InvalidProgram("step limit reached")
        elif kind == "repeat":
            while True:
                self.execute_list(s[1], frame)
                if self.condition(s[2], frame):
                    break
                self.steps += 1
                if self.steps > self.step_limit:
                    raise InvalidProgram("step limit reached")
        else:
            raise InvalidProgram("unknown statement kind %r" % (kind,))

    def condition(self, e, frame):
        t, v = self.expr(e, frame)
        if t != BOOL:
            raise InvalidProgram("condition is not boolean")
        return v

    def port_write(self, s, frame):
        _, address = self.expr(s[1], frame)
        address &= 0xFFFF
        if not PORT_LOW <= address <= PORT_HIGH:
            raise InvalidProgram("port address %d outside the port window" % address)
        width = 1 if s[0] == "outp" else 2
        t, v = self.expr(s[2], frame)
        self.ports.append([address, width, meaning.port_value(t, v, width)])


def has_port_read(e):
    return any(node[0] == "inp" for node in walk(e))


def check_dropped_read(e, left_value, right_value):
    """x * 0 and x mod 1 are 0 without x being evaluated once the compiler folds them (-O): a
    port read in such an x has no single meaning."""
    op, left, right = e[1], e[2], e[3]
    if op == "*" and ((right_value == 0 and has_port_read(left)) or
                      (left_value == 0 and has_port_read(right))):
        raise InvalidProgram("a port read multiplied by 0")
    if op == "mod" and right_value == 1 and has_port_read(left):
        raise InvalidProgram("a port read taken mod 1")


def expected_ports(program, step_limit=DEFAULT_STEP_LIMIT):
    """The port log the program must produce; raises InvalidProgram when it has no meaning."""
    evaluator = Evaluator(program, step_limit)
    check_names(evaluator.global_scope, program["body"])
    return evaluator.run()


def check_names(scope, body):
    """Every name in every routine must be reachable where it is used, run or not."""
    for routine in scope.routines.values():
        child = scope.scope_of(routine)
        check_names(child, routine["body"])
    for node in walk(body):
        if node[0] in ("var", "elem", "assign", "assign_elem") or \
                (node[0] == "call" and isinstance(node[1], str)):
            check_name(scope, node[0], node[1])


def walk(node):
    """Every statement and expression list node below node."""
    if isinstance(node, list):
        if node and isinstance(node[0], str):
            yield node
        for child in node:
            yield from walk(child)


def check_name(scope, kind, name):
    routine = scope.routine
    own_result = routine is not None and routine["name"] == name and routine["kind"] == "function"
    if name in scope.types or (own_result and kind in ("var", "assign")):
        return
    outer = scope.parent
    while outer is not None:
        if name in outer.types:
            if outer.parent is not None:
                raise InvalidProgram("%s belongs to an enclosing routine" % name)
            return
        if name in outer.routines and kind in ("var", "call"):
            return
        outer = outer.parent
    if name in scope.routines and kind in ("var", "call"):
        return
    if name in BOOLEAN_NAMES and kind == "var":
        return
    raise InvalidProgram("%s is not declared where it is used" % name)


def main():
    import parse_source
    if len(sys.argv) != 2:
        print("usage: evaluate.py PROGRAM.pas", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="latin-1") as f:
        program = parse_source.parse_program(f.read())
    try:
        print(json.dumps(expected_ports(program)))
    except InvalidProgram as error:
        print("no defined meaning: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
