#!/usr/bin/env bash
# Builds the benchmarks optimised (Release, in build-bench/) and runs them;
# arguments go to the benchmark program, for example
#   scripts/bench.sh --benchmark_filter=DataSet
# The figures in bench/README.md are measured this way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PP_BUILD_DIR:-$root/build-bench}

PP_BUILD_TYPE=Release PP_BUILD_DIR="$build" PP_TARGET=pp_bench "$root/scripts/build.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
exec "$build/bench/pp_bench" "$@"
