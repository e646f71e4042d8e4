#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows packages and their tests need, together with those of
# scripts/install-deps.sh (the Windows build uses the Linux build's tools too); does nothing when
# all are present. The installer and the zip: NSIS and Python (the zip writer); their test: Wine
# (64-bit only) and unzip; the stand-in stage: the mingw-w64 compiler and the icon tools.
set -euo pipefail

exec bash "$(dirname "$0")/../install-deps.sh" \
  nsis python3 \
  wine wine64 unzip \
  g++-mingw-w64-x86-64-posix librsvg2-bin imagemagick
