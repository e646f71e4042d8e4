#!/usr/bin/env bash
# Installs what the Windows build and its tests need on Debian 12, and the deb-src entry that
# `apt-get source` needs for the toolchain's source packages (the same archive as the machine's
# own package sources). Does nothing when all is present.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
  librsvg2-bin icoutils nsis zip unzip
  wine wine64 xvfb xauth openbox x11-utils imagemagick poppler-utils fonts-noto-cjk
)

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

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
