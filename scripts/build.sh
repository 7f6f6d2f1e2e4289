#!/usr/bin/env bash
# Configures and builds into build/ (or $PP_BUILD_DIR): Ninja, unity build,
# no debug info, ccache keyed so a fresh clone in another folder still hits.
# PP_BUILD_TYPE (empty: unoptimised, for the tests), PP_TARGET (one target).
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
cmake --build "$build" -j "${PP_JOBS:-$(nproc)}" ${PP_TARGET:+--target "$PP_TARGET"}
echo "build: $(( $(date +%s) - start )) s"
