#!/usr/bin/env bash
# Installs the Debian 12 packages Corvane needs to build, test and run; does nothing when all are
# present. Non-interactive, for a fresh machine as well as a developer's.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config locales
  qt6-base-dev libqt6svg6-dev libgl-dev qt6-translations-l10n
  libicu-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-arphic-uming fonts-urw-base35
  poppler-utils unzip xvfb xauth strace
  clang libclang-rt-14-dev
)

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
