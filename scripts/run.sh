#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the embedded database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PP_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$build/src/ParcelPrinter" "$@"
