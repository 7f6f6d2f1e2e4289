#!/usr/bin/env bash
# Writes the version file of an update package, signed with the maker's
# Ed25519 private key (PEM). The program accepts the package only when the
# signature verifies with the public key it was built with
# (cmake -DPP_UPDATE_PUBLIC_KEY=<64 hex digits of the raw public key>).
#
#   scripts/sign-update.sh <private-key.pem> <version> <package.zip> <package route> > Free_Update.txt
#   e.g. scripts/sign-update.sh maker.pem 8.0.4 Free_Update.zip update/qa/exe_610/Free_Update.zip
#
# The raw public key of a PEM key: openssl pkey -in maker.pem -pubout -outform DER | tail -c 32 | xxd -p -c 64
set -euo pipefail
key=$1 version=$2 zip=$3 route=$4
sha=$(sha256sum "$zip" | cut -d' ' -f1)
msg=$(mktemp)
trap 'rm -f "$msg"' EXIT
printf 'ParcelPrinterUpdate\n%s\n%s\n%s' "$route" "$version" "$sha" > "$msg"
sig=$(openssl pkeyutl -sign -inkey "$key" -rawin -in "$msg" | base64 -w0)
printf '[Version]\r\nVersion1=%s\r\nVersion2=%s\r\n[Package]\r\nSha256=%s\r\nSignature=%s\r\n' \
  "$version" "$version" "$sha" "$sig"
