#!/usr/bin/env bash
# Unpacks a Debian (bookworm) source package into <work folder>/source, through a
# private source list so that the machine's apt configuration is left as it is.
# Code from elsewhere is fetched while building, never kept in the repository.
#   debian-source.sh <work folder> <source package>
set -euo pipefail
work="$1"
package="$2"
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$work/sources.list"
apt_options=(
  -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$work/lists" -o Dir::Cache::Archives="$work/archives"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root -qq
)
apt-get "${apt_options[@]}" update
(cd "$work" && apt-get "${apt_options[@]}" source --download-only "$package")
(cd "$work" && dpkg-source --no-check -x "${package}"_*.dsc source >/dev/null)
