#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows build, its packages and their tests need, together
# with those of scripts/install-deps.sh (the Windows build uses the Linux build's tools too), and
# the deb-src entry that `apt-get source` needs for the toolchain's source packages (the same
# archive as the machine's own package sources). Does nothing when all is present.
# The cross build: mingw-w64, zlib for mingw, the host Qt's tools, GoogleTest's sources, the icon
# tools; the installer and the zip: NSIS and Python (the zip writer); the tests: Wine (64-bit
# only), Xvfb with openbox and the X tools, poppler, unzip.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# A deb-src entry for each Debian archive the machine installs from (a copy of its "deb" stanza
# or line with the type changed); third-party archives are left out.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:'; then
  echo "Adding deb-src entries beside the machine's Debian package sources"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v RS= -v ORS='\n\n' '/(^|\n)Types:[^\n]*deb([ \n]|$)/ && /URIs:[^\n]*debian/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
  done | $sudo tee /etc/apt/sources.list.d/corvane-debian-src.sources >/dev/null
  (grep -hsE '^deb .*debian' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true) | sed 's/^deb /deb-src /' |
    $sudo tee /etc/apt/sources.list.d/corvane-debian-src.list >/dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

exec bash "$(dirname "$0")/../install-deps.sh" \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev \
  qt6-base-dev-tools googletest librsvg2-bin icoutils \
  nsis python3 \
  wine wine64 unzip xvfb xauth openbox x11-utils imagemagick poppler-utils fonts-noto-cjk
