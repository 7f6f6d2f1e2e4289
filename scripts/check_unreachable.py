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

Usage: check_unreachable.py [BUILD_DIR] [--list FILE] [--print] [--list-only]
  BUILD_DIR    the build folder (default build-clang beside the sources)
  --print      print every unreachable project function, listed or not
  --list-only  check the list's own rules (headings, repeats, what a step
               runs through), without a build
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


def split_function(name):
    """(head, rest) of a demangled function name: head up to and with its own
    parameter list (and const/&), rest what follows ('::$_3::operator()…' for
    a lambda or local class inside it); None for a template instance, which
    has template arguments or a return type before its parameter list."""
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
        return name, ''
    for j in range(i, len(t)):
        if t[j] == '(':
            depth += 1
        elif t[j] == ')':
            depth -= 1
            if depth == 0:
                k = j + 1
                m = re.match(r'( const)?( volatile)?( &&| &)?', t[k:])
                k += m.end()
                return name[:k], name[k:]
    return name, ''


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


RUNS_THROUGH = 'runs through another function'
# A function a reason names: "TBillPrintJob::Run", "Check_ThisQty_HasErrors()".
# With its parameters ("A::f(B const&)") it is that overload only.
NAMED = re.compile(r'(?<![\w:])((?:[A-Za-z_]\w*::)+~?[A-Za-z_]\w*(?:\((?:[^()]|\([^()]*\))+\)(?: const)?)?'
                   r'|[A-Za-z_]\w*(?=\(\)))')


def qualified(signature):
    """'A::f(int) const' -> 'A::f'."""
    return signature.split('(', 1)[0]


def read_list(path):
    """function -> group of the reviewed list; faults in the list itself."""
    listed, faults, group = {}, [], None
    # (line, function, the function its reason says it runs through)
    through, previous = [], None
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
                    faults.append(f'{path}:{no}: unknown reason "{group}" (one of: {", ".join(sorted(GROUPS))})')
                continue
            if group is None:
                faults.append(f'{path}:{no}: a function before any [reason] heading')
            elif text in listed:
                faults.append(f'{path}:{no}: listed twice: {text}')
            listed[text] = group
            if group == RUNS_THROUGH:
                m = NAMED.search(note)
                named = m.group(1) if m else (previous if note.startswith('as above') else None)
                if not named:
                    faults.append(f'{path}:{no}: "{RUNS_THROUGH}" names no function it runs through: {text}')
                through.append((no, text, named))
                previous = named
    # The function a step runs through must itself be reached.
    names = {}
    for signature in listed:
        names.setdefault(qualified(signature), signature)
    for no, text, named in through:
        if named and (named in listed or ('(' not in named and named in names)):
            faults.append(f'{path}:{no}: {text} runs through {named}, which is itself listed unreachable')
    return listed, faults


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('build', nargs='?', default=os.path.join(ROOT, 'build-clang'))
    ap.add_argument('--list', default=os.path.join(ROOT, 'tools', 'unreachable-reviewed.txt'))
    ap.add_argument('--print', action='store_true')
    ap.add_argument('--list-only', action='store_true', help='check the list itself, without a build')
    a = ap.parse_args()

    if a.list_only:
        listed, faults = read_list(a.list)
        print(f'unreachable list: {len(listed)} functions')
        if faults:
            print('\n'.join(faults), file=sys.stderr)
        return 1 if faults else 0

    names = unreachable(os.path.abspath(a.build))
    if a.print:
        print('\n'.join(f'{n}\t{" ".join(sorted(names[n]))}' for n in sorted(names)))
        return 0
    listed, faults = read_list(a.list)
    unlisted = sorted(n for n in names if n not in listed)
    reached = sorted(set(listed) - set(names))
    if unlisted:
        faults.append(f'{len(unlisted)} functions no path from main() reaches, not in {os.path.relpath(a.list, ROOT)}'
                      ' (call each where its caller is, or list it under its reason):')
        faults += ['  ' + n for n in unlisted]
    if reached:
        faults.append(f'{len(reached)} listed functions are reached now or are gone (remove them from the list):')
        faults += ['  ' + n for n in reached]
    counts = {}
    for n in names:
        if n in listed:
            counts[listed[n]] = counts.get(listed[n], 0) + 1
    summary = ', '.join(f'{g}: {c}' for g, c in sorted(counts.items(), key=lambda gc: str(gc[0])))
    print(f'unreachable: {len(names)} project functions ({summary or "none listed"})')
    if faults:
        print('\n'.join(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
