#!/usr/bin/env bash
# Installs what is missing, builds the program optimised (Release, in
# build-release/) and starts it on the embedded database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PP_BUILD_DIR:-$root/build-release}

"$root/scripts/install-deps.sh"
PP_BUILD_TYPE=Release PP_BUILD_DIR="$build" PP_TARGET=ParcelPrinter \
  "$root/scripts/build.sh" -DPP_BUILD_TESTS=OFF -DPP_BUILD_BENCH=OFF
exec "$build/src/ParcelPrinter" "$@"
