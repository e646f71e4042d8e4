# Sourced by the package checks: make_package BUILD_DIR OUT_DIR [CPACK_OPTION...] builds the Debian
# package of the build folder into OUT_DIR with cpack (options such as -R VERSION are passed on)
# and sets deb to its path. Exits with cpack's log when no single package comes out.
make_package() {
  local build="$1" out="$2"
  shift 2
  mkdir -p "$out"
  if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" "$@" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    exit 1
  fi
  local made=("$out"/*.deb)
  if [ "${#made[@]}" -ne 1 ] || [ ! -f "${made[0]}" ]; then
    echo "expected one package in $out, made: $(ls "$out")" >&2
    exit 1
  fi
  deb="${made[0]}"
}
