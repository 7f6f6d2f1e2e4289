#!/usr/bin/env bash
# Configures and builds into build/ (or $PP_BUILD_DIR): Ninja, unity build,
# no debug info, ccache keyed so a fresh clone in another folder still hits.
# PP_BUILD_TYPE (empty: unoptimised, for the tests), PP_TARGET (one target).
# PP_WERROR=ON (the default under CI=true, set by .ci/run): a compiler warning
# in the project's code fails the build; a user's build only prints it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PP_BUILD_DIR:-$root/build}

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${PP_BUILD_TYPE:-}" \
  -DCMAKE_UNITY_BUILD="${PP_UNITY:-ON}" \
  "${launcher[@]}" "$@" >/dev/null
werror=${PP_WERROR:-OFF}
if [ -z "${PP_WERROR:-}" ] && [ "${CI:-}" = true ]; then
  werror=ON
fi
if [ "$werror" != ON ]; then
  cmake --build "$build" -j "${PP_JOBS:-$(nproc)}" ${PP_TARGET:+--target "$PP_TARGET"}
else
  # The warnings are read from the build's output, not made errors by
  # -Werror: that flag would change every compile line, and CI would miss the
  # compiler cache ordinary builds fill. ccache replays a cached unit's
  # warnings, so a hit is checked as well as a compile.
  log="$build/build-output.txt"
  cmake --build "$build" -j "${PP_JOBS:-$(nproc)}" ${PP_TARGET:+--target "$PP_TARGET"} 2>&1 | tee "$log"
  if grep -E '^[^ :]+:[0-9]+(:[0-9]+)?: warning: ' "$log" | grep -v '^/usr/' >"$log.warnings"; then
    echo "build: $(sort -u "$log.warnings" | wc -l) compiler warnings in the project's code (PP_WERROR=ON):" >&2
    sort -u "$log.warnings" >&2
    exit 1
  fi
fi
echo "build: $(( $(date +%s) - start )) s"
