# The Debian package: `cpack -G DEB` in the build folder makes corvane_<version>-1_<arch>.deb from
# what `cmake --install` puts in place, under /usr. The shared libraries give most of Depends
# (dpkg-shlibdeps); what is only loaded at run time is named here: Qt's Chinese translations, the
# Noto CJK faces of the windows and the Song face (AR PL UMing) and Latin face (Nimbus Roman) of
# the reports.
#
# The version is the build's (cmake/Version.cmake) with the Debian revision 1: the package carries
# a Debian changelog (changelog.Debian.gz, which a package without a revision may not have) and
# the copyright file. Every time stamp in it is SOURCE_DATE_EPOCH's, which defaults to the
# commit's time, so two builds of one commit give the same package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION "${CORVANE_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CORVANE_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "concrete strength from rebound hammer readings")
# Lines of the long description stay within 79 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Corvane is the analysis program of a digital concrete rebound hammer\n"
       "(QM310): it imports the instrument's component files (*.Q31), lets readings\n"
       "be typed and corrected, computes every test area's and component's\n"
       "compressive strength, keeps projects (*.prj) and prints inspection reports\n"
       "through templates. Chinese user interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk, fonts-arphic-uming, fonts-urw-base35")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackSourceDate.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" @ONLY CONTENT
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} @CORVANE_SOURCE_DATE_EPOCH@)\nendif()\n")
include(CPack)

# /usr/share/doc/corvane: the machine-readable copyright file and one changelog entry for this
# build, dated at its commit.
set(doc_dir share/doc/corvane)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION ${doc_dir})
# The lintian tags the package has on purpose, with their reasons.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides" DESTINATION share/lintian/overrides RENAME corvane)
if(CORVANE_IS_RELEASE)
  set(changelog_change "Release ${PROJECT_VERSION}.")
elseif(CORVANE_GIT_HASH)
  set(changelog_change "Development build of commit ${CORVANE_GIT_HASH}, after release ${PROJECT_VERSION}.")
else()
  set(changelog_change "Version ${PROJECT_VERSION}, built from a source tree without its history.")
endif()
set(saved_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${CORVANE_SOURCE_DATE_EPOCH}")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_source_date_epoch}")
set(changelog "${CMAKE_BINARY_DIR}/changelog.Debian")
file(CONFIGURE OUTPUT "${changelog}" @ONLY CONTENT
     "corvane (@CORVANE_PACKAGE_VERSION@) unstable; urgency=medium\n\n  * @changelog_change@\n\n -- @CPACK_PACKAGE_CONTACT@  @changelog_date@\n")
include("${CMAKE_SOURCE_DIR}/cmake/InstallGzipped.cmake")
corvane_install_gzipped("${changelog}" ${doc_dir})

# Everything the package holds that the build makes, for a build of the package alone.
get_property(gzipped GLOBAL PROPERTY CORVANE_PACKAGE_FILE_TARGETS)
add_custom_target(corvane_package_files)
add_dependencies(corvane_package_files Corvane corvane-cli corvane_icons ${gzipped})

# A stripped install (the package's) drops the compiler's notes as dh_strip does: .comment and
# .note hold only tool versions.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program Corvane corvane-cli)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
