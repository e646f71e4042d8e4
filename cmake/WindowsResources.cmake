# The Windows program's icon (rendered from the scalable icon at the sizes Windows shows) and the
# resource script that puts it and the version into both executables.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_svg "${CMAKE_SOURCE_DIR}/packaging/icons/org.corvane.corvane.svg")
set(CORVANE_WINDOWS_ICON "${CMAKE_BINARY_DIR}/windows/corvane.ico")
set(icon_pngs)
foreach(size 16 24 32 48 64 256)
  set(png "${CMAKE_BINARY_DIR}/windows/icon-${size}.png")
  add_custom_command(OUTPUT "${png}"
                     COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/windows"
                     COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${icon_svg}"
                     DEPENDS "${icon_svg}" VERBATIM)
  list(APPEND icon_pngs "${png}")
endforeach()
add_custom_command(OUTPUT "${CORVANE_WINDOWS_ICON}" COMMAND "${ICOTOOL}" -c -o "${CORVANE_WINDOWS_ICON}" ${icon_pngs}
                   DEPENDS ${icon_pngs} VERBATIM)
add_custom_target(corvane_windows_icon ALL DEPENDS "${CORVANE_WINDOWS_ICON}")

set(CORVANE_WINDOWS_RESOURCE "${CMAKE_BINARY_DIR}/windows/corvane.rc")
configure_file("${CMAKE_SOURCE_DIR}/packaging/windows/corvane.rc.in" "${CORVANE_WINDOWS_RESOURCE}" @ONLY)
set_source_files_properties("${CORVANE_WINDOWS_RESOURCE}" PROPERTIES OBJECT_DEPENDS "${CORVANE_WINDOWS_ICON}")
file(WRITE "${CMAKE_BINARY_DIR}/windows/version.txt" "${CORVANE_VERSION}\n")
