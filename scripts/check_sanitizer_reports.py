#!/usr/bin/env python3
"""The checking build's sanitizer reports, whoever wrote them.

Every test of the checking build runs with the sanitizers' log_path in a
folder of the build (tests/CMakeLists.txt): each process that finds a fault,
a child whose output its test captures included, leaves a file there.

  check_sanitizer_reports.py FOLDER
      fails when FOLDER holds a file, naming each and its first lines
  check_sanitizer_reports.py --clear FOLDER
      empties FOLDER (before the tests)
  check_sanitizer_reports.py --self-test PROGRAM
      runs PROGRAM (tests/support/checking/PlantedFault.cpp) as a child whose
      output is captured, with the options every test gets but a scratch
      folder: a planted fault must leave a report that fails the check, and
      a clean run none
"""
import argparse
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

# A report's head: up to its summary line, at most this many lines.
HEAD_LINES = 40


def reports(folder):
    """[(file, its first lines)] of the files in folder."""
    found = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        head = []
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in f:
                head.append(line.rstrip('\n'))
                if line.startswith('SUMMARY: ') or len(head) == HEAD_LINES:
                    break
        found.append((path, head))
    return found


def check(folder, out=sys.stdout):
    """1 when folder holds a report, each named with its first lines."""
    found = reports(folder)
    for path, head in found:
        print(f'sanitizer report: {path}', file=out)
        print('\n'.join('  ' + line for line in head), file=out)
    if found:
        print(f'checking: sanitizer reports in {folder} (above); a test may pass while its child\'s '
              'report is here', file=out)
        return 1
    return 0


def with_log_path(options, path):
    """options with its log_path put to path; None when it gives none."""
    if not re.search(r'(^|:)log_path=', options):
        return None
    return re.sub(r'(^|:)log_path=[^:]*', lambda m: m.group(1) + 'log_path=' + path, options)


# (what is planted, a text its report holds)
CASES = [
    ('heap-overflow', 'ERROR: AddressSanitizer: heap-buffer-overflow'),
    ('signed-overflow', 'runtime error: signed integer overflow'),
    ('none', None),
]


def self_test(program):
    ok = True
    for fault, text in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            env = dict(os.environ)
            for var, prefix in (('ASAN_OPTIONS', 'asan'), ('UBSAN_OPTIONS', 'ubsan')):
                options = with_log_path(env.get(var, ''), os.path.join(scratch, prefix))
                if options is None:
                    print(f'self-test: {var} gives no log_path; every test of the checking build needs one')
                    return 1
                env[var] = options
            child = subprocess.run([program, fault], env=env, capture_output=True, text=True)
            captured = child.stdout + child.stderr
            told = io.StringIO()
            failed = check(scratch, told) == 1
            told = told.getvalue()
            if text is None:
                good = child.returncode == 0 and not failed
                what = 'a clean child leaves no report'
            else:
                # The check fails, naming the child's file and what it found.
                named = re.search(r'^sanitizer report: \S*/%s\.%s\.\d+$' % (
                    'asan' if 'Address' in text else 'ubsan', re.escape(os.path.basename(program))), told, re.M)
                good = child.returncode != 0 and failed and named and text in told and text not in captured
                what = f'a captured child\'s {fault} leaves its report in a file, which fails the check'
            print(f'self-test: {what}: {"yes" if good else "NO"}')
            if not good:
                ok = False
                print(f'child status {child.returncode}; captured output:', captured, 'the check:', told, sep='\n')
    return 0 if ok else 1


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('folder', nargs='?')
    ap.add_argument('--clear', action='store_true')
    ap.add_argument('--self-test', metavar='PROGRAM')
    a = ap.parse_args()
    if a.self_test:
        return self_test(a.self_test)
    if not a.folder:
        ap.error('a folder is needed')
    if a.clear:
        shutil.rmtree(a.folder, ignore_errors=True)
        os.makedirs(a.folder)
        return 0
    return check(a.folder)


if __name__ == '__main__':
    sys.exit(main())
