# The core folders must build without Qt: a command-line tool or a test links them without a display.
# Configuration stops when a core source includes a Qt header or a core target links a Qt library.
function(corvane_check_core_has_no_qt)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE sources "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    # Header-only Qt adapters (*_qt.h) sit beside the core code they wrap but are compiled only
    # by Qt targets; no core source may include them.
    list(FILTER sources EXCLUDE REGEX "_qt\\.h$")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt)")
      if(qt_includes)
        message(FATAL_ERROR "${source} is core code and includes Qt: ${qt_includes}")
      endif()
    endforeach()
    get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(libs ${target} LINK_LIBRARIES)
      if(libs AND "${libs}" MATCHES "Qt")
        message(FATAL_ERROR "core target ${target} links Qt: ${libs}")
      endif()
    endforeach()
  endforeach()
endfunction()
