"""Shrinks a failing program while it keeps failing the same way.

The caller gives a test `fails(program) -> bool` (true when the candidate still has a meaning and
still disagrees with the compiler in the same way). The passes, repeated until none changes
anything: drop routines, drop runs of statements (halves, quarters, ... single ones), replace a
compound statement by its parts, drop parameters together with their arguments, drop unused
declarations, replace an expression by one of its operands or by 0 or 1, make literals smaller.

Paths address parts of the tree (keys and indices from the program dict). Each pass collects its
paths in pre-order and works through them from the last: a change at one path then never moves a
path still to be visited (those are ancestors or earlier siblings).
"""
import copy
import json


def get(tree, path):
    for key in path:
        tree = tree[key]
    return tree


def put(tree, path, value):
    get(tree, path[:-1])[path[-1]] = value


def routine_paths(program):
    """Paths of all routine dicts, outer before nested."""
    paths = []

    def visit(routines, path):
        for i, r in enumerate(routines):
            paths.append(path + (i,))
            visit(r["routines"], path + (i, "routines"))
    visit(program["routines"], ("routines",))
    return paths


def body_paths(program):
    return [("body",)] + [p + ("body",) for p in routine_paths(program)]


def statement_paths(tree, list_path):
    """Pre-order paths of every statement in a statement list and below it."""
    paths = []

    def visit_list(path):
        for i in range(len(get(tree, path))):
            visit(path + (i,))

    def visit(path):
        paths.append(path)
        s = get(tree, path)
        if s[0] == "if":
            visit(path + (2,))
            if s[3] is not None:
                visit(path + (3,))
        elif s[0] == "while":
            visit(path + (2,))
        elif s[0] in ("repeat", "block"):
            visit_list(path + (1,))
    visit_list(list_path)
    return paths


def all_statement_paths(program):
    return [p for body in body_paths(program) for p in statement_paths(program, body)]


def statement_list_paths(program):
    lists = list(body_paths(program))
    for path in all_statement_paths(program):
        if get(program, path)[0] in ("repeat", "block"):
            lists.append(path + (1,))
    return sorted(lists, key=len)


EXPRESSION_SLOTS = {"assign": (2,), "assign_elem": (2, 3), "outp": (1, 2), "outpw": (1, 2),
                    "if": (1,), "while": (1,), "repeat": (2,)}


def expression_paths(program):
    """Pre-order paths of every expression node of every statement."""
    paths = []

    def visit(path):
        paths.append(path)
        e = get(program, path)
        if e[0] == "bin":
            visit(path + (2,))
            visit(path + (3,))
        elif e[0] in ("neg", "not", "plus", "paren"):
            visit(path + (1,))
        elif e[0] in ("conv", "elem"):
            visit(path + (2,))
        elif e[0] == "call":
            for j in range(len(e[2])):
                visit(path + (2, j))

    for path in all_statement_paths(program):
        s = get(program, path)
        if s[0] == "call":
            for j in range(len(s[2])):
                visit(path + (2, j))
        for slot in EXPRESSION_SLOTS.get(s[0], ()):
            visit(path + (slot,))
    return paths


class Shrinker:
    def __init__(self, fails):
        self.fails = fails

    def attempt(self, program, change):
        """Applies change to a copy; keeps the copy when it still fails."""
        candidate = copy.deepcopy(program)
        if change(candidate) is False:
            return program, False
        if self.fails(candidate):
            return candidate, True
        return program, False

    def run(self, program):
        passes = (self.drop_routines, self.drop_statements, self.flatten_statements,
                  self.drop_parameters, self.drop_declarations, self.simplify_expressions,
                  self.shrink_literals)
        changed = True
        while changed:
            changed = False
            for one_pass in passes:
                program, did = one_pass(program)
                changed = changed or did
        return program

    def drop_routines(self, program):
        changed = False
        for path in reversed(routine_paths(program)):
            def remove(p, path=path):
                del get(p, path[:-1])[path[-1]]
            program, did = self.attempt(program, remove)
            changed = changed or did
        return program, changed

    def drop_statements(self, program):
        changed = False
        for list_path in reversed(statement_list_paths(program)):
            size = max(len(get(program, list_path)) // 2, 1)
            while size >= 1:
                start = len(get(program, list_path)) - size
                while start >= 0:
                    def remove(p, start=start, size=size):
                        del get(p, list_path)[start:start + size]
                    program, did = self.attempt(program, remove)
                    changed = changed or did
                    start = min(start, len(get(program, list_path))) - size
                size //= 2
        return program, changed

    def flatten_statements(self, program):
        changed = False
        for path in reversed(all_statement_paths(program)):
            s = get(program, path)
            for replacement in statement_replacements(s, path):
                program, did = self.attempt(program, replacement)
                changed = changed or did
                if did:
                    break
        return program, changed

    def drop_parameters(self, program):
        changed = False
        for path in reversed(routine_paths(program)):
            routine = get(program, path)
            for j in reversed(range(len(routine["params"]))):
                program, did = self.attempt(program, lambda p, path=path, j=j: remove_parameter(p, path, j))
                changed = changed or did
        return program, changed

    def drop_declarations(self, program):
        changed = False
        holders = [("consts",), ("vars",)] + [p + ("vars",) for p in routine_paths(program)]
        for holder in reversed(holders):
            for i in reversed(range(len(get(program, holder)))):
                def remove(p, holder=holder, i=i):
                    del get(p, holder)[i]
                program, did = self.attempt(program, remove)
                changed = changed or did
        return program, changed

    def simplify_expressions(self, program):
        changed = False
        for path in reversed(expression_paths(program)):
            for replacement in expression_replacements(get(program, path)):
                program, did = self.attempt(program, lambda p, path=path, r=replacement: put(p, path, r))
                changed = changed or did
                if did:
                    break
        return program, changed

    def shrink_literals(self, program):
        changed = False
        for path in reversed(expression_paths(program)):
            e = get(program, path)
            if e[0] != "num":
                continue
            for smaller in sorted({0, 1, e[1] // 2, e[1] - 1} - {e[1]}):
                if not 0 <= smaller < e[1]:
                    continue
                program, did = self.attempt(program, lambda p, path=path, v=smaller: put(p, path, ["num", v]))
                changed = changed or did
                if did:
                    break
        return program, changed


def statement_replacements(s, path):
    """Changes that replace statement s (at path) by simpler statements."""
    parts = []
    if s[0] == "if":
        parts = [s[2]] + ([s[3]] if s[3] is not None else [])
        if s[3] is not None:
            parts.append(["if", s[1], s[2], None])
    elif s[0] == "while":
        parts = [s[2]]
    elif s[0] == "repeat":
        parts = [["block", s[1]]]
    changes = [lambda p, r=r: put(p, path, copy.deepcopy(r)) for r in parts]
    if s[0] == "block" and isinstance(path[-1], int):
        def splice(p):
            siblings = get(p, path[:-1])
            if not isinstance(siblings, list) or not s[1]:
                return False
            siblings[path[-1]:path[-1] + 1] = copy.deepcopy(s[1])
        changes.append(splice)
    if s[0] == "block" and len(s[1]) == 1:
        changes.append(lambda p: put(p, path, copy.deepcopy(s[1][0])))
    return changes


def expression_replacements(e):
    options = []
    if e[0] == "bin":
        options = [e[2], e[3]]
    elif e[0] in ("neg", "not", "plus", "paren"):
        options = [e[1]]
    elif e[0] == "conv":
        options = [e[2]]
    if e[0] != "num":
        options += [["num", 0], ["num", 1]]
    return [copy.deepcopy(o) for o in options]


def remove_parameter(program, routine_path, j):
    routine = get(program, routine_path)
    name = routine["name"]
    del routine["params"][j]

    def visit(node):
        if isinstance(node, list):
            if len(node) == 3 and node[0] == "call" and node[1] == name and isinstance(node[2], list) \
                    and len(node[2]) > j:
                del node[2][j]
            for child in node:
                visit(child)
        elif isinstance(node, dict):
            for child in node.values():
                visit(child)
    visit(program)


def shrink(program, fails):
    # Every rewrite must touch one place only: unshare sub-trees first.
    return Shrinker(fails).run(json.loads(json.dumps(program)))
