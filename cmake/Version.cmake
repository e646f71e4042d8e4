# The version of this build, for the programs' --version, the Debian package and any other
# installer. PROJECT_VERSION is the release version. A build of the commit tagged
# v<PROJECT_VERSION> is that release and has exactly that version; any other commit of a git
# checkout adds what git describes of it:
#
#     <PROJECT_VERSION>+git<N>.g<hash>      for instance 1.1+git194.g37ddb1e
#
# N is the number of commits in the history of the commit (git rev-list --count), so a later
# commit on a line of work gives a larger number whatever is tagged meanwhile. The "+" sorts after
# the release in dpkg's order (1.1 < 1.1+git5.gabc < 1.1+git6.gdef < 1.2), and packages numbered
# 1.1 exist, so a development build installs as an upgrade of them and the next release, with its
# higher PROJECT_VERSION, as an upgrade of the development builds. Without git (an exported source
# tree) the version is PROJECT_VERSION.
#
# Sets CORVANE_VERSION (the whole text), CORVANE_IS_RELEASE, CORVANE_GIT_COMMITS (N, 0 without
# git), CORVANE_GIT_HASH (empty without git) and CORVANE_SOURCE_DATE_EPOCH: the time every
# generated date and time stamp of the build uses, so two builds of one commit give the same
# bytes; SOURCE_DATE_EPOCH from the environment when set, else the commit's time, else the
# configuration's. Configuration runs again after a commit or a checkout.
set(CORVANE_VERSION "${PROJECT_VERSION}")
set(CORVANE_IS_RELEASE OFF)
set(CORVANE_GIT_COMMITS 0)
set(CORVANE_GIT_HASH "")
string(TIMESTAMP CORVANE_SOURCE_DATE_EPOCH "%s" UTC)   # honours SOURCE_DATE_EPOCH

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE corvane_git_dir
                  RESULT_VARIABLE corvane_git_failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(GIT_FOUND AND NOT corvane_git_failed)
  # HEAD names the branch; logs/HEAD changes with every commit, checkout and reset.
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${corvane_git_dir}/HEAD" "${corvane_git_dir}/logs/HEAD")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --exact-match --match "v${PROJECT_VERSION}" HEAD
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" RESULT_VARIABLE corvane_not_release
                  OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE CORVANE_GIT_COMMITS
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --abbrev=7 --match "v[0-9]*" --long HEAD
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE corvane_described
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct HEAD
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE corvane_commit_time
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(corvane_commit_time MATCHES "^[0-9]+$")
      set(CORVANE_SOURCE_DATE_EPOCH "${corvane_commit_time}")
    endif()
  endif()
  # "v1.1-5-gabcdef0" after a tag, "abcdef0" alone without one: the hash is the last part.
  string(REGEX REPLACE "^.*-g" "" CORVANE_GIT_HASH "${corvane_described}")
  if(corvane_not_release AND CORVANE_GIT_COMMITS MATCHES "^[0-9]+$" AND CORVANE_GIT_HASH MATCHES "^[0-9a-f]+$")
    set(CORVANE_VERSION "${PROJECT_VERSION}+git${CORVANE_GIT_COMMITS}.g${CORVANE_GIT_HASH}")
  elseif(NOT corvane_not_release)
    set(CORVANE_IS_RELEASE ON)
  endif()
endif()
message(STATUS "Corvane version ${CORVANE_VERSION}")
