#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Idempotent: only missing packages are installed. Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache git
  # Qt 6: Widgets, Network, PrintSupport, Xml, Test (qt6-base-dev) and WebSockets
  qt6-base-dev qt6-websockets-dev
  # Qt's own dialog texts in Chinese
  qt6-translations-l10n
  # the embedded browser (home pages, banner, shop pages): Qt WebEngine
  qt6-webengine-dev
  # Firebird 3: embedded engine, client, headers, server and tools
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # collation keys of the name sort, straight from ICU
  libicu-dev
  # barcodes, spreadsheets, zip
  libzint-dev libxlsxwriter-dev libquazip1-qt6-dev libfreexl-dev
  # Ed25519 check of update packages
  libssl-dev
  # traditional Chinese addresses matched as simplified: OpenCC and its t2s tables
  libopencc-dev libopencc-data
  # fonts for Chinese text on screen and paper
  fonts-wqy-microhei
  # tests and benchmarks; checks of printed output; the layering and format checks
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils zbar-tools python3 clang-format
  # checks by hand of the optimised program on a display: a virtual X server,
  # scripted keys and clicks, screenshots
  xvfb xdotool imagemagick
  # the window-place tests run again under a window manager that frames windows
  openbox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Another apt client may hold the lock: wait for it instead of failing.
APT_OPTS=(-o DPkg::Lock::Timeout=600)
echo "install-deps: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${APT_OPTS[@]}" update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get "${APT_OPTS[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
