#!/usr/bin/env bash
# The checking build in one command: the program, every test and the fuzz
# targets built with the address and undefined-behaviour sanitizers in
# build-asan/ (or $PP_BUILD_DIR), then the whole CTest run headless.
# Arguments go to ctest, for example
#   scripts/checking.sh -R test_inventory_documents
# A finding stops the process that made it. A child process's finding need
# not fail its parent's test (the test may only see a child that died, or
# capture what it printed), so every process writes its reports to a file of
# sanitizer-reports/ in the build folder (emptied first), and any file there
# fails the run (CTest's sanitizer_reports, and again here); every test's
# output is searched too, for a process that printed its report instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PP_BUILD_DIR:-$root/build-asan}

"$root/scripts/install-deps.sh"
PP_WERROR=${PP_WERROR:-ON} PP_BUILD_DIR="$build" "$root/scripts/build.sh" \
  -DPP_SANITIZE=address,undefined -DPP_BUILD_BENCH=OFF

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
start=$(date +%s)
status=0
ctest --test-dir "$build" --output-on-failure -j "${PP_JOBS:-$(nproc)}" "$@" || status=$?
echo "checking tests: $(( $(date +%s) - start )) s"

if ! "$root/scripts/check_sanitizer_reports.py" "$build/sanitizer-reports" >&2; then
  status=1
fi
log="$build/Testing/Temporary/LastTest.log"
if grep -E -n '^==([^=]+==)?[0-9]+==ERROR: [A-Za-z]+Sanitizer|: runtime error: ' "$log" >"$log.reports"; then
  echo "checking: sanitizer reports in the tests' output ($log):" >&2
  cat "$log.reports" >&2
  status=1
fi
exit $status
