#!/usr/bin/env bash
# Installs older packages of the same tree and then this build's package with dpkg, into a
# private root with a database of its own (the machine's packages are never touched), and checks
# that dpkg takes each as an upgrade: the older ones are the version packages had before they
# carried a build suffix (1.1) and an earlier development build of this version. Also checks the
# order dpkg gives the version forms, release and development builds, as apt upgrades by it.
# Usage: check_upgrade.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
source "$(dirname "$0")/package_support.sh"

make_package "$build" "$work/new"
new_deb="$deb"
new="$(dpkg-deb -f "$new_deb" Version)"
release="${new%%[+~-]*}"
commits="$(sed -n 's/^[^+]*+git\([0-9]*\)\..*$/\1/p' <<<"$new")"
[[ "$new" =~ ^[0-9.]+(\+git[0-9]+\.g[0-9a-f]+)?-1$ ]] || fail "version $new is neither a release nor a development build"

# dpkg's order of the forms: the packages before the suffix, the release, its development
# builds by commit count, the next release.
ordered=(1.1 1.1-1 1.1+git5.gffffff0-1 1.1+git6.g0000000-1 1.1+git40.g1234567-1 1.2-1 1.2+git41.gabcdef0-1)
for ((i = 1; i < ${#ordered[@]}; ++i)); do
  dpkg --compare-versions "${ordered[i - 1]}" lt "${ordered[i]}" || fail "${ordered[i - 1]} does not sort before ${ordered[i]}"
done

# A private dpkg: its own database and root; no maintainer scripts run, dependencies are the
# machine's business, not this check's.
admin="$work/admin"
root="$work/root"
private_dpkg() {
  dpkg --admindir="$admin" --instdir="$root" --force-not-root --force-depends --log=/dev/null "$@"
}
installed_version() { dpkg-query --admindir="$admin" -W -f '${Version}' corvane 2>/dev/null; }

older=(1.1)
# An earlier development build of this version, when this is one.
[ -z "$commits" ] || ((commits < 2)) || older+=("$release+git$((commits - 1)).g0000000")
for old in "${older[@]}"; do
  rm -rf "$admin" "$root"
  mkdir -p "$admin/updates" "$admin/info" "$admin/triggers" "$root"
  : >"$admin/status"
  # cpack -R gives the same tree another version; an empty revision gives the form without one.
  revision=1
  [ "$old" != 1.1 ] || revision=""
  make_package "$build" "$work/old-$old" -R "$old" -D "CPACK_DEBIAN_PACKAGE_RELEASE=$revision"
  old_version="$(dpkg-deb -f "$deb" Version)"
  dpkg --compare-versions "$old_version" lt "$new" || fail "$new does not sort after $old_version"
  private_dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "installing $old_version"; continue; }
  [ "$(installed_version)" = "$old_version" ] || fail "installed $(installed_version), not $old_version"
  private_dpkg -i "$new_deb" >"$work/upgrade.log" 2>&1 || { cat "$work/upgrade.log" >&2; fail "upgrading to $new"; continue; }
  grep -qF "Unpacking corvane ($new) over ($old_version)" "$work/upgrade.log" || fail "not an upgrade over $old_version: $(cat "$work/upgrade.log")"
  [ "$(installed_version)" = "$new" ] || fail "after the upgrade $(installed_version), not $new"
  [ -x "$root/usr/bin/Corvane" ] || fail "no Corvane after the upgrade from $old_version"
  echo "upgraded $old_version -> $new"
done

if ((failures)); then
  echo "$failures upgrade checks failed" >&2
  exit 1
fi
