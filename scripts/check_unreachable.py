#!/usr/bin/env python3
"""Names every function of the program that no path from main() reaches.

The program must have been built with PP_FUNCTION_SECTIONS=ON (every function
in its own section). The script links it once more, into a scratch file, with
--gc-sections --print-gc-sections: the linker drops each section nothing kept
refers to and names it. Of those, the functions written in the project's
sources (strong or file-local symbols of the src/ libraries) are compared with
the reviewed list (tools/unreachable-reviewed.txt). The check fails on an
unreachable function the list does not hold, and on a listed function that is
now reached (or gone), so the list stays true.

Inline functions and template instances (weak symbols) are left out: one is
compiled only where something calls it, so it is unreachable only with its
caller, or it is a library template's. An inline member nothing calls at all
is never compiled, and this check cannot see it.

A virtual function stays "reached" as long as its class's virtual table is
kept, whether or not anything still dispatches to it: an override whose only
call (through the base) was removed is not named here. Such overrides are
covered by tests that go through the dispatch the user starts (a drop onto a
group node reaches the list's own DB_ChangeGroupID_AfterDrag).

An entry under "runs through another function" names the function the step
runs through ("as above" repeats the line before's); that function must not be
listed itself.

Every name is compared as the compiler spells it: each listed function, and
the function a step runs through, must be one the program has (a function the
src/ libraries define; c++filt's spelling of its symbol). A name spelt
otherwise ("const QString&", "QString const&,int"), an overload or a function
the program does not have, or a library's name (Qt's, std's) is refused with
its line.

Usage: check_unreachable.py [BUILD_DIR] [--list FILE] [--print] [--list-only]
       check_unreachable.py --fixture DIR
  BUILD_DIR    the build folder (default build-clang beside the sources)
  --print      print every unreachable project function, listed or not
  --list-only  check the list's own rules (headings, repeats, spelling, what a
               step runs through), without a build: whether a name is one the
               program has needs the build
  --fixture    check DIR/faulty-list.txt against the program described by
               DIR/functions.txt (every function) and DIR/unreachable.txt
               (those no path reaches): it must fail with exactly the faults
               of DIR/expected.txt
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = 'ParcelPrinter'

# The reasons a function may stay unreachable; a heading of the list names one.
GROUPS = {
    'wired on another branch',
    'to be wired',
    'to review',
    'runs through another function',
    'helper',
    'nothing calls it',
    'no caller cited',
    'not on Linux',
    'test seam',
    'compiler-generated',
}


def run(cmd, cwd=None):
    return subprocess.run(cmd, cwd=cwd, check=True, capture_output=True, text=True).stdout


def link_command(build):
    """The program's link line from Ninja, writing to a scratch file."""
    lines = run(['ninja', '-C', build, '-t', 'commands', PROGRAM]).splitlines()
    link = [l for l in lines if re.search(r'(^|\s)-o\s+\S*\b' + PROGRAM + r'(\s|$)', l)]
    if not link:
        sys.exit(f'check_unreachable: no link line for {PROGRAM} in {build}')
    return link[-1]


def removed_sections(build):
    """(mangled symbol, object file) of every text section the linker drops."""
    cmd = link_command(build)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, PROGRAM)
        cmd = re.sub(r'(\s-o\s+)\S+', lambda m: m.group(1) + shlex.quote(out), cmd, count=1)
        cmd = cmd.replace(' -o ', ' -Wl,--gc-sections,--print-gc-sections -o ', 1)
        r = subprocess.run(cmd, shell=True, cwd=build, capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f'check_unreachable: the link failed:\n{r.stderr}')
    found = []
    for line in r.stderr.splitlines():
        # GNU ld: removing unused section '.text._ZN…' in file 'src/libpp_ui.a(unity_0_cxx.cxx.o)'
        # lld:    removing unused section src/libpp_ui.a(unity_0_cxx.cxx.o):(.text._ZN…)
        m = (re.search(r"removing unused section '([^']+)' in file '([^']+)'", line)
             or re.search(r"removing unused section (.+):\((\S+)\)$", line))
        if not m:
            continue
        sec, obj = m.groups()
        if line.find("'") < 0:
            sec, obj = obj, sec
        # A section of a COMDAT group (GNU ld names its group: '.text._Z…[_Z…]')
        # holds an inline function or a template instance.
        m = re.match(r'\.text\.(?:(?:unlikely|hot|startup|exit)\.)?([^\[\]]+)$', sec)
        if m and obj.startswith('src/') and '[' not in sec:
            found.append((m.group(1), obj))
    return found


def demangle(names):
    out = subprocess.run(['c++filt'], input='\n'.join(names) + '\n', check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()


def own_parens(name):
    """(open, close) indexes of a demangled function name's own parameter
    list; None for a template instance, which has template arguments or a
    return type before it; (len, len) for a name without one."""
    t = name.replace('operator<<', 'operator__').replace('operator<=', 'operator__')
    t = t.replace('operator<', 'operator_').replace('operator>', 'operator_').replace('operator()', 'operator__')
    t = t.replace('operator->', 'operator__').replace('(anonymous namespace)', '(anonymous_namespace)')
    depth, i = 0, 0
    while i < len(t):
        c = t[i]
        if c == '(' and t.startswith('(anonymous_namespace)', i):
            i += len('(anonymous_namespace)')
            continue
        if c == '<' or (c == ' ' and depth == 0):
            return None
        if c == '(':
            break
        i += 1
    else:
        return len(name), len(name)
    for j in range(i, len(t)):
        if t[j] == '(':
            depth += 1
        elif t[j] == ')':
            depth -= 1
            if depth == 0:
                return i, j
    return len(name), len(name)


def split_function(name):
    """(head, rest) of a demangled function name: head up to and with its own
    parameter list (and const/&), rest what follows ('::$_3::operator()…' for
    a lambda or local class inside it); None for a template instance."""
    span = own_parens(name)
    if span is None:
        return None
    k = span[1]
    if k == len(name):
        return name, ''
    k += 1
    k += re.match(r'( const)?( volatile)?( &&| &)?', name[k:]).end()
    return name[:k], name[k:]


def project_function(name):
    """The function a removed symbol belongs to; None for a template instance."""
    name = re.sub(r' \[clone [^\]]+\]', '', name)
    parts = split_function(name)
    return parts[0] if parts else None


def unreachable(build):
    """function -> the libraries (archive names) it is compiled into."""
    found = removed_sections(build)
    mangled = sorted({s for s, _ in found})
    # A lambda or local class counts as its function; a static function's
    # clones (.cold, .isra, .constprop) are the function.
    functions = dict(zip(mangled, (project_function(d) for d in demangle(mangled))))
    out = {}
    for s, obj in found:
        f = functions[s]
        # A name reserved to the compiler and its library ('__gthread_once'),
        # or one c++filt leaves mangled (a template instance of a lambda).
        if f and not f.startswith('_'):
            out.setdefault(f, set()).add(os.path.basename(obj.split('(')[0]))
    return out


def archives(build):
    """The src/ libraries of a build."""
    out = []
    for folder, _, files in os.walk(os.path.join(build, 'src')):
        out += [os.path.join(folder, f) for f in files if f.endswith('.a')]
    return sorted(out)


def scopes(signature):
    """'A::B::f(int)' -> ['A', 'A::B']: the classes and namespaces it is in."""
    parts = qualified(signature).split('::')[:-1]
    return ['::'.join(parts[:i]) for i in range(1, len(parts) + 1)]


def program_functions(build):
    """Every function the program's own sources define, as c++filt spells it.

    A strong or file-local symbol of the src/ libraries is the project's. An
    inline function (weak) counts when its class or namespace holds one of
    those: a library's inline function (Qt's, std's) compiled into a project
    library does not."""
    strong, weak = set(), set()
    for lib in archives(build):
        for line in run(['nm', '--defined-only', lib]).splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1] in ('T', 't'):
                strong.add(parts[2])
            elif len(parts) == 3 and parts[1] == 'W':
                weak.add(parts[2])

    def functions(symbols):
        names = (project_function(d) for d in demangle(sorted(symbols)))
        return {f for f in names if f and not f.startswith('_')}

    out = functions(strong)
    own_scopes = {sc for f in out for sc in scopes(f)}
    out |= {f for f in functions(weak) if any(sc in own_scopes for sc in scopes(f)[-1:])}
    return out


def split_top(text, sep=','):
    """text split at each sep outside <>, () and []."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in '<([':
            depth += 1
        elif c in '>)]':
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def canonical_type(text):
    """A parameter's type as c++filt spells it: 'const QString &' ->
    'QString const&', 'QList<QList<int>>' -> 'QList<QList<int> >'."""
    t = ' '.join(text.split())
    lt = t.find('<')
    if lt > 0:
        # Template arguments, each a type of its own.
        depth = 0
        for j in range(lt, len(t)):
            depth += {'<': 1, '>': -1}.get(t[j], 0)
            if depth == 0:
                args = ', '.join(canonical_type(x) for x in split_top(t[lt + 1:j]))
                after = t[j + 1:]
                t = t[:lt].rstrip() + '<' + args + (' >' if args.endswith('>') else '>') + after
                break
    t = re.sub(r' (?=[&*])', '', t)
    m = re.fullmatch(r'(const|volatile) ([^&*]+?)((?:[&*]| const| volatile)*)', t)
    if m:
        t = f'{m.group(2)} {m.group(1)}{m.group(3)}'
    return t


def canonical(signature):
    """A function's name as c++filt spells it (its parameters, a space after
    each comma, cv before & and *); the name itself as written otherwise."""
    span = own_parens(signature)
    if span is None or span[0] == len(signature):
        return signature
    o, c = span
    inner = signature[o + 1:c]
    params = [canonical_type(p) for p in split_top(inner)] if inner.strip() else []
    if params == ['void']:
        params = []
    rest = signature[c + 1:]
    m = re.fullmatch(r'\s*(const)?\s*(volatile)?\s*(&&|&)?\s*', rest)
    if m:
        rest = ''.join(' ' + g for g in m.groups() if g)
    return signature[:o + 1] + ', '.join(params) + ')' + rest


RUNS_THROUGH = 'runs through another function'
# A function a reason names: "TBillPrintJob::Run", "Check_ThisQty_HasErrors()".
# With its parameters ("A::f(B const&)") it is that overload only.
NAMED = re.compile(r'(?<![\w:])((?:[A-Za-z_]\w*::)+~?[A-Za-z_]\w*(?:\((?:[^()]|\([^()]*\))+\)(?: const)?)?'
                   r'|[A-Za-z_]\w*(?=\(\)))')


def qualified(signature):
    """'A::f(int) const' -> 'A::f'."""
    span = own_parens(signature)
    return signature[:span[0]] if span else signature.split('(', 1)[0]


def read_list(path, program=None, shown=None):
    """function -> (group, line) of the reviewed list; faults in the list.

    program: every function the program has; without it (no build) only the
    list's own form is checked. shown: the path as the faults name it."""
    shown = shown or path
    listed, faults, group = {}, [], None
    # (line, function, the function its reason says it runs through)
    through, previous = [], None
    qualified_names = {}
    for f in program or ():
        qualified_names.setdefault(qualified(f), []).append(f)

    def overloads(name):
        have = sorted(qualified_names.get(qualified(name), []))
        return f' (it has {"; ".join(have)})' if have else ''

    def refuse_spelling(no, what, name):
        spelt = canonical(name)
        if spelt != name:
            faults.append(f'{shown}:{no}: {what}: not as the compiler spells it (write {spelt})')
            return True
        return False

    with open(path, encoding='utf-8') as f:
        for no, line in enumerate(f, 1):
            line = line.rstrip('\n')
            text, _, note = (part.strip() for part in line.partition('  #'))
            if not text or text.startswith('#'):
                continue
            m = re.fullmatch(r'\[(.+)\]', text)
            if m:
                group = m.group(1)
                if group not in GROUPS:
                    faults.append(f'{shown}:{no}: unknown reason "{group}" (one of: {", ".join(sorted(GROUPS))})')
                continue
            if group is None:
                faults.append(f'{shown}:{no}: a function before any [reason] heading')
            elif text in listed:
                faults.append(f'{shown}:{no}: listed twice: {text}')
            listed[text] = (group, no)
            if not refuse_spelling(no, text, text) and program is not None and text not in program:
                faults.append(f'{shown}:{no}: {text}: the program has no such function{overloads(text)}')
            if group == RUNS_THROUGH:
                m = NAMED.search(note)
                named = m.group(1) if m else (previous if note.startswith('as above') else None)
                if not named:
                    faults.append(f'{shown}:{no}: "{RUNS_THROUGH}" names no function it runs through: {text}')
                through.append((no, text, named))
                previous = named
    # The function a step runs through is one the program has, and is reached.
    names = {}
    for signature in listed:
        names.setdefault(qualified(signature), signature)
    for no, text, named in through:
        if not named:
            continue
        what = f'{text} runs through {named}'
        if refuse_spelling(no, what, named):
            continue
        if program is not None:
            exists = named in program if '(' in named else qualified(named) in qualified_names
            if not exists:
                faults.append(f'{shown}:{no}: {what}, which the program does not have{overloads(named)}')
                continue
        if named in listed or ('(' not in named and named in names):
            faults.append(f'{shown}:{no}: {what}, which is itself listed unreachable')
    return listed, faults


def compare(listed, names, program, shown):
    """Faults of a list against the unreachable functions (names) of the
    program (every function it has)."""
    faults = []
    unlisted = sorted(n for n in names if n not in listed)
    if unlisted:
        faults.append(f'{len(unlisted)} functions no path from main() reaches, not in {shown}'
                      ' (call each where its caller is, or list it under its reason):')
        faults += ['  ' + n for n in unlisted]
    # A listed function the program does not have was refused by read_list.
    for n, (_, no) in sorted(listed.items(), key=lambda item: item[1][1]):
        if n not in names and n in program:
            faults.append(f'{shown}:{no}: {n}: reached now (remove it from the list)')
    return faults


def fixture_test(folder):
    """faulty-list.txt against the program of functions.txt and
    unreachable.txt fails with exactly the faults of expected.txt."""
    def lines(name):
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            return [l.rstrip('\n') for l in f if l.strip() and not l.startswith('#')]
    names = set(lines('unreachable.txt'))
    program = set(lines('functions.txt')) | names
    listed, faults = read_list(os.path.join(folder, 'faulty-list.txt'), program, 'faulty-list.txt')
    faults += compare(listed, names, program, 'faulty-list.txt')
    expected = lines('expected.txt')
    if faults != expected:
        print('fixture: expected', *expected, sep='\n  ')
        print('got', *faults, sep='\n  ')
        return 1
    print(f'fixture: {len(faults)} faults as expected')
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('build', nargs='?', default=os.path.join(ROOT, 'build-clang'))
    ap.add_argument('--list', default=os.path.join(ROOT, 'tools', 'unreachable-reviewed.txt'))
    ap.add_argument('--print', action='store_true')
    ap.add_argument('--list-only', action='store_true', help='check the list itself, without a build')
    ap.add_argument('--fixture', help='check a faulty list against a described program (tests/unreachable)')
    a = ap.parse_args()

    if a.fixture:
        return fixture_test(a.fixture)
    shown = os.path.relpath(a.list, ROOT)
    if a.list_only:
        listed, faults = read_list(a.list, shown=shown)
        print(f'unreachable list: {len(listed)} functions')
        if faults:
            print('\n'.join(faults), file=sys.stderr)
        return 1 if faults else 0

    build = os.path.abspath(a.build)
    names = unreachable(build)
    if a.print:
        print('\n'.join(f'{n}\t{" ".join(sorted(names[n]))}' for n in sorted(names)))
        return 0
    program = program_functions(build) | set(names)
    listed, faults = read_list(a.list, program, shown)
    faults += compare(listed, names, program, shown)
    counts = {}
    for n in names:
        if n in listed:
            group = listed[n][0]
            counts[group] = counts.get(group, 0) + 1
    summary = ', '.join(f'{g}: {c}' for g, c in sorted(counts.items(), key=lambda gc: str(gc[0])))
    print(f'unreachable: {len(names)} project functions of {len(program)} ({summary or "none listed"})')
    if faults:
        print('\n'.join(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
