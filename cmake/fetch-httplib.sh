#!/usr/bin/env bash
# Takes cpp-httplib's single header (httplib.h, the whole library) for the Windows build
# from Debian's source package: Debian's own package splits it into a header and a
# Linux library built with OpenSSL, which mingw cannot link.
#   fetch-httplib.sh <output folder>
set -euo pipefail
out="$1"
work="$out/fetch-httplib"
"$(dirname "${BASH_SOURCE[0]}")/debian-source.sh" "$work" cpp-httplib
mkdir -p "$out"
cp "$work/source/httplib.h" "$out/httplib.h"
rm -rf "$work"
