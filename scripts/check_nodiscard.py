#!/usr/bin/env python3
"""Write-result check: every function declared under src/ whose name says it
stores (in the database, a file, the options) carries [[nodiscard]], so a
caller that ignores a refused write is a compiler warning (and CI refuses
warnings); and a caller that drops such a result on purpose says why.

Writes by name: Save* and Store* (Save, Save_ForAdd, SaveToIni, StoreOffset
...; not Saved*/Stored*, which read what was kept, nor SaveFileDialog*,
which asks for a path), DB_Insert*, DB_Update*, DB_Delete*, DB_Change*,
DB_Convert*, DB_Recompute*, DoInsert*, DoUpdate*, DoDelete*,
DoExecNonQuery*, ExecSQL, TryExecSQL, *ToDB* (SaveToDB and its kin), and
the transaction runners: Run, DoTrans and StoreField of a class whose name
ends in "Transaction", "Trans" or "Trans_UI". A declaration is any that names the
function unqualified (in a class, or a free function); an out-of-class
definition (T::Name) takes the attribute from its declaration. A write
declared to return nothing is a fault too: its caller cannot learn that it
failed. A declaration that says, in a comment on its lines or the line
above, "not a write: REASON" (a cursor's place, bytes kept in memory) or
"unchecked: REASON" (a window's place, whose loss costs nothing typed; a
refusal the function tells the user itself) is left out, with its reason.

Writes by deed: whatever its name, a function whose body writes to the
database itself (calls DB_Insert*, DB_Update*, DB_Delete*, DoInsert*,
DoUpdate*, DoDelete*, DoExecNonQuery*, ExecSQL, or T...Transaction::Run or
::StoreField) — a class's, defined in its class or out of it (T::Name), or
a free one (a file's own helper included) — is a write too:
its declaration is held to the same rule (SetTrackState, UpdateColumn,
RememberPrintedValues ...), and so is a (void) on its name. So is a
function that returns a database write's result (return SetTrackState(...),
or a variable set from one, or and-ed with one (ok &= ...), and returned),
or that returns false when one is refused (if (!Store(...)) return false;
... return true;): a wrapper passes the refusal on. A lambda that returns
a write's result is a write too: a wrapper may return or test its call,
and a call of it whose result is dropped is a fault, as is such a lambda
given to connect, singleShot or addAction (the signal drops its result).

A write by name counts as the inner call of a wrapper too (if
(!SaveOrder(...)) return false; ...), and so do the shapes ok = W(); if
(!ok) return false; and if (W() == false) return false;. A call qualified
by its class or namespace (T::W, ns::W) is resolved by that name.

A result dropped with (void) or static_cast<void> on a write's call
carries its reason as a comment on the same line. Every body is read, a
constructor's too, for a result dropped otherwise: a write's call as a
statement of its own; a write (&T::W) or a local lambda returning one
given by name to connect, singleShot or addAction; a local set from a
write's result (ok = W(), ok &= W()) that nothing reads after.

  check_nodiscard.py --src src
  check_nodiscard.py --fixture DIR   checks the small tree DIR/src: with its
      lines marked "// mended" dropped it must fail with exactly the faults
      of DIR/expected.txt; with the lines marked "// fault" dropped it must
      pass
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

WRITE_NAME = re.compile(
    r"^(?:DB_(?:Insert|Update|Delete|Change|Convert|Recompute)\w*|Do(?:Insert|Update|Delete|ExecNonQuery)\w*"
    r"|(?:Try)?ExecSQL|\w*ToDB\w*|(?:Save|Store)(?!d|FileDialog)\w*)$")
RUNNER_NAME = ("Run", "DoTrans", "StoreField")
# What a body calls that writes to the database: a write by deed.
DB_WRITE = re.compile(
    r"^(?:DB_(?:Insert|Update|Delete|Change|Convert|Recompute)\w*|Do(?:Insert|Update|Delete|ExecNonQuery)\w*"
    r"|(?:Try)?ExecSQL)$")
DB_RUNNER = re.compile(r"\b\w*(?:Transaction|Trans)::(?:Run|StoreField)\s*\(")
# A declaration left out, with its reason, on its own line.
EXEMPT = re.compile(r"//\s*(?:not a write|unchecked):\s*\S")
# A result dropped on purpose: (void) or static_cast<void>( before a call.
DROPPED = re.compile(r"(?:\(\s*void\s*\)|\bstatic_cast\s*<\s*void\s*>\s*\()\s*([\w:.\->\s]*?)\s*\(")
RUNNER_CLASS = re.compile(r"(?:Transaction|Trans)(?:_UI)?$")
CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
SPECIFIERS = {"static", "virtual", "inline", "constexpr", "friend", "explicit", "extern", "Q_INVOKABLE"}
NOT_TYPES = {"return", "else", "new", "delete", "throw", "case", "goto", "co_return", "sizeof", "decltype",
             "operator", "if", "while", "for", "switch", "typedef", "using"}
SCOPE = re.compile(r"\b(class|struct|namespace)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)?[^;{}()]*$")


def strip(text):
    """The text with comments, strings and character literals blanked, line
    breaks kept, so positions keep their line numbers."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    # Preprocessor lines are no declarations: a file's includes must not
    # read as the head of its first definition.
    return re.sub(r"(?m)^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: re.sub(r"[^\n]", " ", m.group(0)),
                  "".join(out))


def scopes(code):
    """For each position where a brace opens or closes, the class or struct
    the text after it is in: a list of (position, class name or None)."""
    marks = []
    stack = []
    last = 0
    for i, c in enumerate(code):
        if c == "{":
            head = code[last:i]
            m = SCOPE.search(head)
            stack.append(m.group(2) if m and m.group(1) != "namespace" else None)
        elif c == "}":
            if stack:
                stack.pop()
        else:
            if c == ";":
                last = i + 1
            continue
        last = i + 1
        named = [s for s in stack if s]
        marks.append((i, named[-1] if named else None))
    return marks


def class_at(marks, pos):
    name = None
    for at, cls in marks:
        if at >= pos:
            break
        name = cls
    return name


def declaration_head(code, pos):
    """The text of the statement before the name at pos, or None when the
    name is not declared there (a call, a qualified definition, a use)."""
    start = max(code.rfind(";", 0, pos), code.rfind("{", 0, pos), code.rfind("}", 0, pos)) + 1
    head = code[start:pos]
    if re.search(r"(::|\.|->)\s*$", head):
        return None
    head = re.sub(r"^\s*(public|protected|private)\s*(slots\s*)?:", " ", head)
    return head if type_words(head) else None


def type_words(head):
    """The words of a declaration's head without its attributes,
    specifiers, template parameters and arguments; empty when the head is
    not one (a call's, an expression's)."""
    text = re.sub(r"\[\[[^\]]*\]\]", " ", head)
    while True:
        shorter = re.sub(r"<[^<>;{}()]*>", " ", text)
        if shorter == text:
            break
        text = shorter
    text = re.sub(r"^\s*template\s+", " ", text)
    if not re.fullmatch(r"[\w:\s\*&]+", text):
        return []
    words = [w for w in re.findall(r"[\w:]+", text) if w not in SPECIFIERS]
    if not words or any(w in NOT_TYPES for w in words):
        return []
    return words


READ = {}


def read(path):
    """A file's text and its text stripped (read once per run)."""
    if path not in READ:
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        READ[path] = (raw, strip(raw))
    return READ[path]


def body_after(code, pos):
    """The body of the function whose name is at pos, when a body follows
    its parameters ("" for a declaration)."""
    i = code.find("(", pos)
    depth = 0
    while 0 <= i < len(code):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                break
        i += 1
    m = re.match(r"[\w\s]*(?:->\s*[\w:<>,\s\*&]+)?(:(?!:))?", code[i + 1:i + 400]) if i >= 0 else None
    if not m:
        return ""
    k = i + 1 + m.end()
    if m.group(1):
        # A constructor's initializers: NAME(...) or NAME{...}, each.
        while True:
            item = re.match(r"\s*[\w:<>,\s]*?[\w>]\s*(?=[({])", code[k:k + 400])
            if not item:
                return ""
            k = closing(code, k + item.end()) + 1
            sep = re.match(r"\s*,", code[k:])
            if not sep:
                break
            k += sep.end()
    brace = re.match(r"\s*\{", code[k:])
    if not brace:
        return ""
    start = k + brace.end()
    depth = 1
    k = start
    while k < len(code) and depth:
        depth += {"{": 1, "}": -1}.get(code[k], 0)
        k += 1
    return code[start:k]


def writes_itself(body):
    return bool(DB_RUNNER.search(body)) or any(DB_WRITE.match(n) for n in CALL.findall(body))


QUALIFIED_CALL = re.compile(r"(\.|->)?\s*\b((?:\w+::)*)([A-Za-z_]\w*)\s*\(")


def calls_writer(text, cls, in_file, found, local=()):
    """Whether the text, in a function of class cls, calls a database
    write: by name (but one left out with its reason), a transaction's
    runner, or a write by deed in found: T::Name as named, a plain call as
    its class's own or else a free one, and a call on an object when every
    function of that name writes (every free one, for a free call)."""
    if DB_RUNNER.search(text):
        return True
    for m in QUALIFIED_CALL.finditer(text):
        member, qual, name = m.group(1), m.group(2), m.group(3)
        if name in RUNNER_NAME:
            continue
        if not qual and not member and name in local:
            return True
        if (DB_WRITE.match(name) or WRITE_NAME.match(name)) and name not in EXEMPT_NAMES:
            return True
        if qual:
            owner = qual[:-2].split("::")[-1]
            if (owner, name) in found or ((owner, name) not in DEFINED and name in FREE_WRITERS_NAMES):
                return True
        elif member:
            if name in ALL_WRITERS_NAMES:
                return True
        elif (cls, name) in found or ((cls, name) not in DEFINED and name in FREE_WRITERS_NAMES):
            return True
        elif (in_file, name) in found:
            return True
    return False


LAMBDA = re.compile(r"\]\s*(?:\([^()]*(?:\([^()]*\)[^()]*)*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{")


def without_lambdas(body):
    """The body with its lambdas' bodies left out: their returns are theirs."""
    out = []
    at = 0
    for m in LAMBDA.finditer(body):
        if m.start() < at:
            continue
        depth = 1
        k = m.end()
        while k < len(body) and depth:
            depth += {"{": 1, "}": -1}.get(body[k], 0)
            k += 1
        out.append(body[at:m.end()])
        at = k - 1
    out.append(body[at:])
    return "".join(out)


def closing(text, at):
    """The position of the bracket that closes the one at at, or len(text)."""
    pair = {"(": ")", "{": "}"}[text[at]]
    depth = 0
    for k in range(at, len(text)):
        if text[k] == text[at]:
            depth += 1
        elif text[k] == pair:
            depth -= 1
            if not depth:
                return k
    return len(text)


LOCAL_LAMBDA = re.compile(r"\bauto\s*&?\s*(\w+)\s*=\s*\[")


def local_writers(body, cls, in_file, found):
    """The names of a body's lambdas (auto NAME = [...] {...}) that return a
    write's result, each with the position of its body's end."""
    names = {}
    for m in LOCAL_LAMBDA.finditer(body):
        lm = LAMBDA.match(body, body.find("]", m.end()))
        if not lm:
            continue
        end = closing(body, lm.end() - 1)
        if returns_write(body[lm.end():end], cls, in_file, found, dict(names)):
            names[m.group(1)] = end
    return names


def refused_writes(body):
    """The texts negated in an if's condition whose branch returns false
    (if (!Store(...)) return false;, also in braces after other steps)."""
    for m in re.finditer(r"\bif\s*\(", body):
        close = closing(body, m.end() - 1)
        rest = body[close + 1:]
        branch = re.match(r"\s*return\s+false\s*;", rest)
        if not branch:
            block = re.match(r"\s*\{", rest)
            if not block:
                continue
            inner = rest[block.end():closing(rest, block.end() - 1)]
            if not re.search(r"\breturn\s+false\s*;\s*$", inner):
                continue
        cond = body[m.end():close]
        for n in re.finditer(r"!(?!=)", cond):
            yield re.split(r"&&|\|\|", cond[n.end():])[0]
        # W(...) == false, false == W(...)
        for part in re.split(r"&&|\|\|", cond):
            eq = re.fullmatch(r"\s*(?:false\s*==\s*(.*?)|(.*?)\s*==\s*false)\s*", part, re.S)
            if eq:
                yield eq.group(1) or eq.group(2)


def returns_write(body, cls, in_file, found, local=None):
    """Whether a body returns a write's result: in its return's expression,
    through a variable set from one (or and-ed with one) and returned, or
    by returning false when one is refused; a lambda of the body that
    returns one counts as a write."""
    if local is None:
        local = local_writers(body, cls, in_file, found)
    body = without_lambdas(body)
    if any(calls_writer(m.group(1), cls, in_file, found, local)
           for m in re.finditer(r"\breturn\b([^;]*);", body)):
        return True
    refused = list(refused_writes(body))
    for m in re.finditer(r"\b(\w+)\s*(?:&=|=|\{)([^;]*);", body):
        if calls_writer(m.group(2), cls, in_file, found, local) and (
                re.search(r"\breturn\s*!?\s*%s\s*;" % re.escape(m.group(1)), body)
                or any(re.fullmatch(r"\s*\(?\s*%s\s*\)?\s*" % re.escape(m.group(1)), t) for t in refused)):
            return True
    return any(calls_writer(t, cls, in_file, found, local) for t in refused)


def definitions(src):
    """(class, name, body, whether it returns a value) of every function
    defined with its body under src: out of its class (T::Name), in its
    class, or free."""
    found = []
    for root, _, files in os.walk(src):
        for fn in sorted(files):
            if not fn.endswith((".h", ".cpp")):
                continue
            code = read(os.path.join(root, fn))[1]
            marks = None
            for m in re.finditer(r"\b(?:(\w+)::)?(\w+)\s*\(", code):
                # A constructor returns nothing: its body
                # is read for what it wires and calls.
                structor = False
                if m.group(1):
                    at = m.start(1)
                    head = code[max(code.rfind(";", 0, at), code.rfind("}", 0, at), code.rfind("{", 0, at)) + 1:at]
                    structor = m.group(2) == m.group(1) and not set(head.split()) - SPECIFIERS
                    if not structor and not type_words(head):
                        continue
                    cls = m.group(1)
                else:
                    head = declaration_head(code, m.start(2))
                    if marks is None:
                        marks = scopes(code)
                    cls = class_at(marks, m.start(2))
                    if head is None:
                        start = max(code.rfind(";", 0, m.start()), code.rfind("{", 0, m.start()),
                                    code.rfind("}", 0, m.start())) + 1
                        before = re.sub(r"^\s*(public|protected|private)\s*(slots\s*)?:", " ",
                                        code[start:m.start()])
                        structor = m.group(2) == cls and re.fullmatch(r"[\s\w]*", before) is not None \
                            and not set(before.split()) - SPECIFIERS
                        if not structor:
                            continue
                body = body_after(code, m.start(2))
                if body:
                    returns = not structor and type_words(head) != ["void"]
                    found.append((cls, m.group(2), body, returns, "file:" + os.path.join(root, fn),
                                  code.index(body, m.start(2))))
    return found


def exempt_names(src):
    """The names declared with "not a write: REASON" or "unchecked: REASON"
    on their line."""
    names = set()
    for root, _, files in os.walk(src):
        for fn in files:
            if fn.endswith((".h", ".cpp")):
                lines = read(os.path.join(root, fn))[0].split("\n")
                for i, line in enumerate(lines):
                    if not EXEMPT.search(line):
                        continue
                    code = line.split("//", 1)[0]
                    if not code.strip():
                        # The reason on the line above the declaration.
                        code = lines[i + 1].split("//", 1)[0] if i + 1 < len(lines) else ""
                    k = i
                    while code.strip() and not CALL.search(code) and k > 0:
                        # The last line of a declaration that spans lines.
                        k -= 1
                        code = lines[k].split("//", 1)[0]
                    names.update(CALL.findall(code))
    return names


EXEMPT_NAMES = set()
ALL_WRITERS_NAMES = set()
FREE_WRITERS_NAMES = set()
DEFINED = set()


def deed_writers(src):
    """(class, name) of every function defined under src whose body writes
    to the database itself, or returns another write's result (a wrapper
    of a wrapper too)."""
    global EXEMPT_NAMES, ALL_WRITERS_NAMES, FREE_WRITERS_NAMES, DEFINED
    EXEMPT_NAMES = exempt_names(src)
    defs = definitions(src)
    # A free function is known by its file too: its name is often reused
    # by other files' helpers.
    key = lambda cls, name, in_file: (cls or in_file, name)
    DEFINED = {(cls, name) for cls, name, _, _, _, _ in defs}
    found = {key(cls, name, f) for cls, name, body, _, f, _ in defs if writes_itself(body)}
    while True:
        by_name = {}
        free = {}
        for cls, name, _, _, f, _ in defs:
            by_name.setdefault(name, set()).add(key(cls, name, f))
            if cls is None:
                free.setdefault(name, set()).add((f, name))
        ALL_WRITERS_NAMES = {n for n, all_ in by_name.items() if all_ <= found}
        FREE_WRITERS_NAMES = {n for n, all_ in free.items() if all_ <= found}
        # A function that returns nothing returns no write's result (a
        # lambda's return in it is the lambda's).
        more = {key(cls, name, f) for cls, name, body, returns, f, _ in defs
                if key(cls, name, f) not in found and returns and returns_write(body, cls, f, found)}
        if not more:
            return found, defs
        found |= more


# (class, name) of the definitions that write by deed, and their names
# alone (for the (void) rule); filled by check().
DEEDS = set()
DEED_NAMES = set()


def faults_in(path, rel):
    raw, code = read(path)
    lines = raw.split("\n")
    marks = scopes(code)
    faults = dropped_in(code, lines, rel)
    for m in CALL.finditer(code):
        name = m.group(1)
        runner = name in RUNNER_NAME
        by_name = runner or WRITE_NAME.match(name)
        head = declaration_head(code, m.start(1))
        if head is None:
            continue
        if not by_name:
            # A write by deed: a class's defined out of the class, or any
            # function defined here with its body.
            cls = class_at(marks, m.start(1))
            known = ("file:" + path, name) in DEEDS or name in FREE_WRITERS_NAMES if cls is None else (
                cls, name) in DEEDS
            if not known and not writes_itself(body_after(code, m.start(1))):
                continue
        if runner:
            cls = class_at(marks, m.start(1))
            if not cls or not RUNNER_CLASS.search(cls):
                continue
        line = code.count("\n", 0, m.start(1)) + 1
        ends = [i for i in (code.find(";", m.start(1)), code.find("{", m.start(1))) if i >= 0]
        last = code.count("\n", 0, min(ends)) + 1 if ends else line
        if any(EXEMPT.search(l) for l in lines[line - 2 if line > 1 else 0:last]):
            continue
        if type_words(head) == ["void"]:
            faults.append("%s:%d: %s writes but returns nothing: its caller cannot learn that it failed"
                          % (rel, line, name))
        elif "[[nodiscard]]" not in head.replace(" ", ""):
            faults.append("%s:%d: %s writes but is declared without [[nodiscard]]" % (rel, line, name))
    return faults


def dropped_in(code, lines, rel):
    """The writes' results dropped with (void) on a line that gives no
    reason."""
    faults = []
    for m in DROPPED.finditer(code):
        callee = re.split(r"::|\.|->", m.group(1).replace(" ", ""))[-1]
        if not (WRITE_NAME.match(callee) or callee in RUNNER_NAME or callee in DEED_NAMES):
            continue
        line = code.count("\n", 0, m.start()) + 1
        comment = lines[line - 1].split("//", 1)
        if len(comment) < 2 or not comment[1].strip():
            faults.append("%s:%d: the result of %s is dropped without its reason on the line"
                          % (rel, line, callee))
    return faults


def dropped_lambdas(src, defs):
    """The calls of a body's lambda that returns a write's result, as a
    statement of their own (the result dropped), or after (void) without
    its reason on the line."""
    faults = []
    for cls, _, body, _, f, start in defs:
        path = f[len("file:"):]
        rel = "src/" + os.path.relpath(path, src).replace(os.sep, "/")
        # A signal's handler: Qt drops what it returns.
        for m in LAMBDA.finditer(body):
            if re.search(r"\b(?:connect|singleShot|addAction)\s*\([^;]*$", body[max(0, m.start() - 300):m.start()]) \
                    and returns_write(body[m.end():closing(body, m.end() - 1)], cls, f, DEEDS, {}):
                line = read(path)[1].count("\n", 0, start + m.start()) + 1
                faults.append("%s:%d: a handler returns a write's result, which its signal drops" % (rel, line))
        names = local_writers(body, cls, f, DEEDS)
        if not names:
            continue
        raw, code = read(path)
        lines = raw.split("\n")
        for name, end in names.items():
            for m in re.finditer(r"\b%s\s*\(" % re.escape(name), body[end:]):
                at = end + m.start()
                close = closing(body, end + m.end() - 1)
                if not re.match(r"\s*;", body[close + 1:]):
                    continue
                before = body[:at]
                void = re.search(r"(?:\(\s*void\s*\)|\bstatic_cast\s*<\s*void\s*>\s*\()\s*$", before)
                line = code.count("\n", 0, start + at) + 1
                if void:
                    comment = lines[line - 1].split("//", 1)
                    if len(comment) < 2 or not comment[1].strip():
                        faults.append("%s:%d: the result of %s is dropped without its reason on the line"
                                      % (rel, line, name))
                elif re.search(r"(?:[;{}]|\belse|\))\s*$", before):
                    faults.append("%s:%d: the result of %s is dropped: it is a write's" % (rel, line, name))
    return faults


def is_writer(qual, member, name, cls, in_file):
    """Whether a call of name (qualified by qual, or on an object when
    member), in a function of class cls in in_file, is a write's: by name
    (but one left out with its reason), a transaction's runner, or a write
    by deed as calls_writer resolves it."""
    if name in EXEMPT_NAMES:
        return False
    owner = qual[:-2].split("::")[-1] if qual else None
    if name in RUNNER_NAME:
        return bool(owner and RUNNER_CLASS.search(owner))
    if WRITE_NAME.match(name) or DB_WRITE.match(name):
        return True
    if owner:
        return (owner, name) in DEEDS or ((owner, name) not in DEFINED and name in FREE_WRITERS_NAMES)
    if member:
        return name in ALL_WRITERS_NAMES
    return (cls, name) in DEEDS or (cls, name) not in DEFINED and (
        (in_file, name) in DEEDS or name in FREE_WRITERS_NAMES or name in ALL_WRITERS_NAMES)


CHAIN = re.compile(r"((?:\b\w+\s*(?:::|\.|->)\s*)*)\b(\w+)\s*\(")
VOID_BEFORE = re.compile(r"(?:\(\s*void\s*\)|\bstatic_cast\s*<\s*void\s*>\s*\()\s*$")


def statement_start(body, at):
    """Whether the text at at begins a statement of its own."""
    before = body[:at].rstrip()
    if VOID_BEFORE.search(body[:at]) or before.endswith("::"):
        return False
    if not before or re.search(r"(?:[;{}]|\belse|\bdo)$", before):
        return True
    if before.endswith(":") and not re.search(r"\?[^;{}]*:$", before):
        return True
    if before.endswith(")"):
        # The condition of an if, for or while, not a cast or a call.
        depth = 0
        for k in range(len(before) - 1, -1, -1):
            depth += {")": 1, "(": -1}.get(before[k], 0)
            if not depth:
                return bool(re.search(r"\b(?:if|for|while)\s*$", before[:k]))
    return False


def dropped_results(src, defs):
    """In every body (a constructor's too): a write's call as a statement of
    its own (its result dropped), a write or a lambda that returns one given
    by name to connect, singleShot or addAction (the signal drops what it
    returns), and a local set from a write's result (ok = W(), ok &= W())
    that nothing reads after."""
    faults = []
    for cls, _, body, _, f, start in defs:
        path = f[len("file:"):]
        rel = "src/" + os.path.relpath(path, src).replace(os.sep, "/")
        code = read(path)[1]
        line_of = lambda at: code.count("\n", 0, start + at) + 1
        local = local_writers(body, cls, f, DEEDS)
        for m in CHAIN.finditer(body):
            qual_member, name = m.group(1), m.group(2)
            if name in local or not statement_start(body, m.start()):
                continue
            close = closing(body, m.end() - 1)
            if not re.match(r"\s*;", body[close + 1:]):
                continue
            parts = re.split(r"\s*(::|\.|->)\s*", qual_member.strip())
            member = len(parts) > 1 and parts[-2] in (".", "->")
            qual = "" if member or len(parts) < 2 else qual_member.replace(" ", "")
            if is_writer(qual, member, name, cls, f):
                faults.append("%s:%d: the result of %s is dropped: it is a write's" % (rel, line_of(m.start(2)), name))
        for m in re.finditer(r"\b(?:connect|singleShot|addAction)\s*\(", body):
            args = body[m.end():closing(body, m.end() - 1)]
            for n in re.finditer(r"(?:^|,)\s*&?\s*(\w+)\s*(?=,|$)", args):
                if n.group(1) in local:
                    faults.append("%s:%d: %s returns a write's result, which the signal it is given to drops"
                                  % (rel, line_of(m.end() + n.start(1)), n.group(1)))
            for n in re.finditer(r"&\s*(\w+)::(\w+)\b(?!\s*\()", args):
                if is_writer(n.group(1) + "::", False, n.group(2), cls, f):
                    faults.append("%s:%d: %s returns a write's result, which the signal it is given to drops"
                                  % (rel, line_of(m.end() + n.start()), n.group(2)))
        for m in re.finditer(r"\b(\w+)\s*(?:&=|\|=|=(?!=))([^;]*);", body):
            name = m.group(1)
            if not re.search(r"\b(?:bool|auto|int)\s+%s\s*[=;{(]" % re.escape(name), body):
                continue
            if not calls_writer(m.group(2), cls, f, DEEDS, local):
                continue
            reads = [r for r in re.finditer(r"\b%s\b" % re.escape(name), body[m.end():])
                     if not re.match(r"\s*(?:&=|\|=|=(?!=))", body[m.end() + r.end():])]
            if not reads:
                faults.append("%s:%d: %s is set from a write's result and never read" % (rel, line_of(m.start()), name))
    return faults


def check(src):
    global DEEDS, DEED_NAMES
    READ.clear()
    DEEDS, defs = deed_writers(src)
    DEED_NAMES = {n for c, n in DEEDS if not c.startswith("file:")} | FREE_WRITERS_NAMES
    faults = dropped_lambdas(src, defs) + dropped_results(src, defs)
    for root, _, files in os.walk(src):
        for fn in sorted(files):
            if not fn.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, fn)
            rel = "src/" + os.path.relpath(path, src).replace(os.sep, "/")
            faults += faults_in(path, rel)
    return sorted(set(faults))


def fixture_test(folder):
    with open(os.path.join(folder, "expected.txt"), encoding="utf-8") as f:
        expected = sorted(line.rstrip("\n") for line in f if line.strip())
    results = {}
    for kind, drop in (("faulty", "// mended"), ("mended", "// fault")):
        with tempfile.TemporaryDirectory() as tmp:
            tree = os.path.join(tmp, "src")
            shutil.copytree(os.path.join(folder, "src"), tree)
            for root, _, files in os.walk(tree):
                for fn in files:
                    path = os.path.join(root, fn)
                    with open(path, encoding="utf-8") as f:
                        lines = [l if not l.rstrip().endswith(drop) else "\n" for l in f]
                    # The kept lines without their marks: a mark is no reason.
                    lines = [re.sub(r"\s*// (?:fault|mended)\s*$", "\n", l) for l in lines]
                    with open(path, "w", encoding="utf-8") as f:
                        f.writelines(lines)
            results[kind] = check(tree)
    ok = True
    for kind, want in (("faulty", expected), ("mended", [])):
        if results[kind] != want:
            ok = False
            print("fixture %s: expected" % kind, *want, sep="\n  ")
            print("got", *results[kind], sep="\n  ")
        else:
            print("fixture %s: the faults as expected" % kind)
    return ok


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src")
    ap.add_argument("--fixture")
    a = ap.parse_args()
    if a.fixture:
        return 0 if fixture_test(a.fixture) else 1
    if not a.src:
        ap.error("--src or --fixture is needed")
    faults = check(a.src)
    for f in faults:
        print(f)
    if not faults:
        print("nodiscard: every write's result must be read")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
