#!/usr/bin/env bash
# Formats the C++ sources (src, tests, bench) with the project's .clang-format.
#   scripts/format.sh            rewrites the files in place
#   scripts/format.sh --check    changes nothing; lists unformatted files, fails if any
#   scripts/format.sh [--check] FILE...   only those files (C++ sources only:
#                                          any other file is refused, unchanged)
# clang-format runs on PP_JOBS processes at once (default: every core), each
# taking a batch of files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi

# clang-format formats whatever it is handed as C++: a Markdown or CMake file
# would be rewritten beyond reading. Refuse them before touching anything.
others=()
for f in "$@"; do
  case "$f" in
    *.cpp | *.h) ;;
    *) others+=("$f") ;;
  esac
done
if [ ${#others[@]} -gt 0 ]; then
  for f in "${others[@]}"; do
    echo "format: not a C++ source, left alone: $f" >&2
  done
  echo "format: only .cpp and .h files are formatted; nothing was changed" >&2
  exit 2
fi

fmt=${CLANG_FORMAT:-clang-format}
if ! command -v "$fmt" >/dev/null 2>&1; then
  echo "format: $fmt not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null \
                       || find src tests bench -name '*.cpp' -o -name '*.h')
fi
[ ${#files[@]} -gt 0 ] || exit 0

jobs=${PP_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Batches small enough to spread over every process, large enough that
# starting clang-format does not dominate.
per=$(( (${#files[@]} + jobs * 4 - 1) / (jobs * 4) ))
[ "$per" -ge 1 ] || per=1

if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n "$per" -P "$jobs" "$fmt" -i --style=file
  exit 0
fi

# Each violation is reported as "FILE:LINE:COL: error: ..." (one per file
# with --ferror-limit=1); the exit status alone does not say which file.
# A file clang-format cannot read is reported the same way.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${files[@]}" \
  | xargs -0 -r -n "$per" -P "$jobs" "$fmt" --style=file --dry-run -Werror --ferror-limit=1 \
      >/dev/null 2>"$report" || status=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' "$report" | sort -u)
if [ ${#bad[@]} -eq 0 ] && [ $status -ne 0 ]; then
  # Failed without naming a file (a missing file, a broken style): say what it said.
  cat "$report" >&2
  echo "format: clang-format failed" >&2
  exit 1
fi
for f in "${bad[@]}"; do
  echo "not formatted: $f"
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "format: ${#bad[@]} file(s) need scripts/format.sh" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
