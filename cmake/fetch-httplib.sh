#!/usr/bin/env bash
# Takes cpp-httplib's single header (httplib.h, the whole library) from Debian's source
# package; see cmake/http.cmake for why not the binary package.
#   fetch-httplib.sh <output folder>
set -euo pipefail
out="$1"
work="$out/../fetch-httplib"
"$(dirname "${BASH_SOURCE[0]}")/debian-source.sh" "$work" cpp-httplib
mkdir -p "$out"
cp "$work/source/httplib.h" "$out/httplib.h.part"
mv "$out/httplib.h.part" "$out/httplib.h"
rm -rf "$work"
