# Debian's build flags (dpkg-buildflags) for an optimised build on Linux, so the programs that go
# into the package are hardened as Debian's own are: _FORTIFY_SOURCE, the strong stack protector,
# format-string checks, read-only relocations and immediate binding (-z relro -z now, from
# hardening=+all); and reproducible: -ffile-prefix-map replaces the source folder in debug
# information and __FILE__ by ".", and the build folder too, so two builds of one commit in
# different folders give the same bytes. A distributor's DEB_*_APPEND / DEB_*_STRIP variables
# are honoured, as dpkg-buildflags honours them. Not for a Debug build (_FORTIFY_SOURCE needs
# optimisation), a sanitizer or fuzzing build, or a cross build for another system.
option(CORVANE_DEBIAN_BUILD_FLAGS "Build an optimised Linux build with dpkg-buildflags' hardening flags" ON)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(CORVANE_DEBIAN_BUILD_FLAGS AND DPKG_BUILDFLAGS AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CORVANE_SANITIZE AND NOT CORVANE_FUZZ)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder: dpkg-buildflags maps the folder it runs in.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            "${DPKG_BUILDFLAGS}" --get ${kind}
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE flags
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    set(CORVANE_${kind} "${flags}")
  endforeach()
  # After the source folder's mapping, so a build folder inside the source folder is mapped as
  # a whole (GCC uses the last matching option).
  add_compile_options("-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
  message(STATUS "Debian build flags: ${CORVANE_CPPFLAGS} ${CORVANE_CXXFLAGS} ${CORVANE_LDFLAGS}")
endif()
