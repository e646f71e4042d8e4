# corvane_install_gzipped(SOURCE DESTINATION): installs SOURCE compressed as Debian wants manual
# pages and changelogs compressed, gzip -9n (no name or time stamp in the header, so two builds
# give the same bytes), as DESTINATION/<name of SOURCE>.gz. Compressed when the build runs; the
# target that does it is listed in the global property CORVANE_PACKAGE_FILE_TARGETS.
find_program(GZIP gzip REQUIRED)
function(corvane_install_gzipped source destination)
  get_filename_component(name "${source}" NAME)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${destination}/${name}.gz")
  get_filename_component(output_dir "${output}" DIRECTORY)
  file(MAKE_DIRECTORY "${output_dir}")
  add_custom_command(OUTPUT "${output}" COMMAND "${GZIP}" -9n -c "${source}" > "${output}"
                     DEPENDS "${source}" VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${destination}_${name}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
  set_property(GLOBAL APPEND PROPERTY CORVANE_PACKAGE_FILE_TARGETS ${target})
  install(FILES "${output}" DESTINATION "${destination}")
endfunction()
