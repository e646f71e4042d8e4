# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads variant). Used for the
# toolchain's own libraries (ICU, libxlsxwriter, Qt); the program itself is then configured with
# the qt.toolchain.cmake that the Qt install writes, which chains to this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(corvane_mingw_triplet x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${corvane_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${corvane_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${corvane_mingw_triplet}-windres)
set(CMAKE_AR ${corvane_mingw_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${corvane_mingw_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and the toolchain cache only, never from the
# build machine's /usr; programs (moc, rcc, the host's tools) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${corvane_mingw_triplet})
if(DEFINED ENV{CORVANE_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH "$ENV{CORVANE_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
