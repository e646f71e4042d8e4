#!/usr/bin/env bash
# Installs the Debian 12 packages Corvane needs to build, test, package and run; does nothing when
# all are present. Non-interactive, for a fresh machine as well as a developer's. The package
# line: dpkg-shlibdeps, the icon renderer, the validators of the desktop files, lintian and the
# X tools that read a window's class and icon; the printing line: the private CUPS scheduler and
# cups-pdf queue of the print-queue test.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config locales
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  libicu-dev libxlsxwriter-dev libacl1-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-arphic-uming fonts-urw-base35
  poppler-utils unzip xvfb xauth strace openbox x11-utils xdotool imagemagick
  clang libclang-rt-14-dev
  dpkg-dev librsvg2-bin desktop-file-utils appstream shared-mime-info lintian x11-utils git
  cups-daemon cups-client cups-filters printer-driver-cups-pdf ghostscript
)
# More packages may be named on the command line (scripts/windows/install-deps.sh does).
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
