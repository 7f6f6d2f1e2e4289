#!/usr/bin/env python3
"""Layering check: every file under src/ includes only headers of its own
library and of the libraries it may call, and the libraries marked NO_WIDGETS
(the model libraries) include no QtWidgets or QtPrintSupport header and call
no library with widgets (a feature's screens). A library with widgets never
commits or rolls back: it calls a model function that runs the transaction.

The table is the one CMake links by (cmake/Layers.cmake); CMake writes it out
at configure time as lines "<library> <folder> <0|1 no widgets> <callee,...>".

  check_layers.py --table layers.txt --src src --qt-dirs DIR[,DIR...]
  check_layers.py ... --self-test   also shows that a forbidden include fails
  check_layers.py --fixture DIR --qt-dirs ...   checks the small trees in DIR:
      bad/ must fail with exactly the faults listed in DIR/expected.txt,
      good/ (the same tree mended) must pass
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A widget may neither begin nor end a transaction: either is a model's work.
TRANSACTION_END = re.compile(r'\b(CommitTrans|RollbackTrans|StartTransaction|Commit|Rollback)\s*\(')


def read_table(path):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            name, folder, no_widgets = parts[0], parts[1], parts[2] == "1"
            calls = set(parts[3].split(",")) if len(parts) > 3 and parts[3] else set()
            layers[name] = (folder, no_widgets, calls)
    return layers


def owner(layers, rel):
    """The library whose folder is the longest one holding rel ("" for none)."""
    best, length = "", -1
    for name, (folder, _, _) in layers.items():
        if rel.startswith(folder + "/") and len(folder) > length:
            best, length = name, len(folder)
    return best


def widget_headers(qt_dirs):
    names = set()
    for d in qt_dirs:
        if os.path.isdir(d):
            module = os.path.basename(d.rstrip("/"))
            for n in os.listdir(d):
                names.add(n)
                names.add(module + "/" + n)
    return names


def check_table(layers):
    """A library without widgets may only call libraries without widgets."""
    faults = []
    for name, (_, no_widgets, calls) in layers.items():
        if not no_widgets:
            continue
        for c in sorted(calls):
            if c in layers and not layers[c][1]:
                faults.append("table: %s has no widgets but calls %s, which has widgets" % (name, c))
    return faults


def check(layers, src, widgets):
    faults = check_table(layers)
    for root, _, files in os.walk(src):
        for fn in sorted(files):
            if not fn.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, fn)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            lib = owner(layers, rel)
            if not lib:
                continue
            _, no_widgets, calls = layers[lib]
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if not no_widgets:
                        code = line.split("//", 1)[0]
                        t = TRANSACTION_END.search(code)
                        if t:
                            faults.append("src/%s:%d: %s has widgets but calls %s"
                                          % (rel, number, lib, t.group(1)))
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    where = "src/%s:%d" % (rel, number)
                    if kind == "<":
                        if no_widgets and target in widgets:
                            faults.append("%s: %s includes the widget header <%s>" % (where, lib, target))
                        continue
                    # Project headers are named from src/; anything else
                    # (same-folder names, generated moc files) stays in the library.
                    if not os.path.isfile(os.path.join(src, target)):
                        continue
                    callee = owner(layers, target)
                    if not callee or callee == lib:
                        continue
                    if callee not in calls:
                        faults.append("%s: %s includes %s of %s, which it may not call"
                                      % (where, lib, target, callee))
                    elif no_widgets and not layers[callee][1]:
                        faults.append("%s: %s has no widgets but includes %s of %s, which has widgets"
                                      % (where, lib, target, callee))
    return faults


def self_test(layers, src, widgets):
    """A data file that includes an application header must fail, naming it."""
    victim = "data/Bcd.h"
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "src")
        shutil.copytree(src, copy)
        with open(os.path.join(copy, victim), encoding="utf-8") as f:
            lines = f.read().split("\n")
        lines.insert(1, '#include "app/App.h"')
        with open(os.path.join(copy, victim), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        faults = check(layers, copy, widgets)
    expected = "src/%s:2: pp_data includes app/App.h of pp_app" % victim
    if not any(f.startswith(expected) for f in faults):
        print("self-test: the added include was not reported; got:", *faults, sep="\n  ")
        return False
    print("self-test: reported as expected:", expected)
    return True


def fixture_test(folder, widgets):
    """The fixture tree with the table layers-bad.txt fails with exactly the
    faults of expected.txt; mended (lines marked "// fault" dropped, the table
    layers.txt) it passes."""
    with open(os.path.join(folder, "expected.txt"), encoding="utf-8") as f:
        expected = sorted(line.rstrip("\n") for line in f if line.strip())
    bad = sorted(check(read_table(os.path.join(folder, "layers-bad.txt")),
                       os.path.join(folder, "src"), widgets))
    with tempfile.TemporaryDirectory() as tmp:
        mended = os.path.join(tmp, "src")
        shutil.copytree(os.path.join(folder, "src"), mended)
        for root, _, files in os.walk(mended):
            for fn in files:
                path = os.path.join(root, fn)
                with open(path, encoding="utf-8") as f:
                    lines = [l for l in f if not l.rstrip().endswith("// fault")]
                with open(path, "w", encoding="utf-8") as f:
                    f.writelines(lines)
        good = check(read_table(os.path.join(folder, "layers.txt")), mended, widgets)
    ok = True
    for name, got, want in (("bad", bad, expected), ("mended", good, [])):
        if got != want:
            ok = False
            print("fixture %s: expected" % name, *want, sep="\n  ")
            print("got", *got, sep="\n  ")
        else:
            print("fixture %s: %d faults as expected" % (name, len(got)))
    return ok


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table")
    ap.add_argument("--src")
    ap.add_argument("--qt-dirs", default="")
    ap.add_argument("--self-test", action="store_true")
    ap.add_argument("--fixture")
    a = ap.parse_args()
    widgets = widget_headers([d for d in a.qt_dirs.split(",") if d])
    if not widgets:
        print("no QtWidgets headers found in", a.qt_dirs)
        return 1
    if a.fixture:
        return 0 if fixture_test(a.fixture, widgets) else 1
    if not a.table or not a.src:
        ap.error("--table and --src are needed")
    layers = read_table(a.table)
    faults = check(layers, a.src, widgets)
    for f in faults:
        print(f)
    ok = not faults
    if a.self_test:
        ok = self_test(layers, a.src, widgets) and ok
    if not faults:
        print("layering: %d libraries, no faults" % len(layers))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
