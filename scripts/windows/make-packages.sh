#!/usr/bin/env bash
# Makes the two Windows packages of a staged Corvane build:
#   bash scripts/windows/make-packages.sh STAGE VERSION OUTDIR
# writes OUTDIR/Corvane-VERSION-win64-setup.exe (the NSIS installer, packaging/windows/installer.nsi)
# and OUTDIR/Corvane-VERSION-win64.zip (the portable copy: the stage under the top folder
# Corvane-VERSION-win64/, written by make-zip.py: reproducible, with every time SOURCE_DATE_EPOCH
# when that is set), and prints their sizes.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 STAGE VERSION OUTDIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
stage="$(cd "$1" && pwd)"
version="$2"
mkdir -p "$3"
outdir="$(cd "$3" && pwd)"

if ! [[ "$version" =~ ^[0-9][0-9A-Za-z.+~-]*$ ]]; then
  echo "make-packages: the version \"$version\" must start with a digit and hold no spaces" >&2
  exit 2
fi
for required in Corvane.exe corvane-cli.exe corvane.ico; do
  if [ ! -f "$stage/$required" ]; then
    echo "make-packages: $stage has no $required; is it the staged Windows build?" >&2
    exit 1
  fi
done

# The stage's file names (Report/测区, ...) reach makensis and zip as UTF-8.
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A path as an NSIS string: '$' doubled, and with '\' for the installed side.
nsis_text() { printf '%s' "${1//\$/\$\$}"; }
windows_path() { local text; text="$(nsis_text "$1")"; printf '%s' "${text//\//\\}"; }

# The installer's file list of the folder given, which is the current one: the same files are
# installed and uninstalled.
write_file_list() {
  local source="$1" directory file relative
  echo '!macro StageInstallFiles'
  while IFS= read -r -d '' directory; do
    relative="${directory#.}"
    echo "  SetOutPath \"\$INSTDIR$(windows_path "$relative")\""
    while IFS= read -r -d '' file; do
      echo "  File \"$(nsis_text "$source/${file#./}")\""
    done < <(find -L "$directory" -mindepth 1 -maxdepth 1 -type f -print0 | LC_ALL=C sort -z)
  done < <(find -L . -type d -print0 | LC_ALL=C sort -z)
  echo '!macroend'
  echo '!macro StageRemoveFiles'
  while IFS= read -r -d '' file; do
    echo "  Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
  done < <(find -L . -type f -print0 | LC_ALL=C sort -z)
  # Deepest folders first; a folder something else was put in stays.
  while IFS= read -r -d '' directory; do
    echo "  RMDir \"\$INSTDIR\\$(windows_path "${directory#./}")\""
  done < <(find -L . -mindepth 1 -type d -print0 | LC_ALL=C sort -rz)
  echo '!macroend'
}

# The installer keeps each file's time: a copy of the stage with SOURCE_DATE_EPOCH as every time
# (when it is set) makes the installer as reproducible as the zip.
cp -R -L --preserve=timestamps "$stage" "$work/stage"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  find "$work/stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
fi
(cd "$work/stage" && write_file_list "$work/stage") > "$work/stage-files.nsh"

# The version resource wants four numbers: the leading numeric part of VERSION, padded.
vi_version="$(grep -oE '^[0-9]+(\.[0-9]+){0,3}' <<<"$version")"
while [ "$(tr -cd . <<<"$vi_version" | wc -c)" -lt 3 ]; do vi_version="$vi_version.0"; done

setup="$outdir/Corvane-$version-win64-setup.exe"
rm -f "$setup"
makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DVI_VERSION=$vi_version" "-DSTAGE=$work/stage" \
  "-DFILE_LIST=$work/stage-files.nsh" "-DOUTFILE=$setup" \
  "$root/packaging/windows/installer.nsi"

archive="$outdir/Corvane-$version-win64.zip"
rm -f "$archive"
python3 "$root/scripts/windows/make-zip.py" "$stage" "Corvane-$version-win64" "$archive"

for package in "$setup" "$archive"; do
  printf '%s: %s bytes (%s)\n' "$package" "$(stat -c %s "$package")" "$(du -h "$package" | cut -f1)"
done
