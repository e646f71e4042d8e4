# The Debian package: `cpack -G DEB` in the build folder makes corvane_<version>_<arch>.deb from
# what `cmake --install` puts in place, under /usr. The shared libraries give most of Depends
# (dpkg-shlibdeps); what is only loaded at run time is named here: Qt's Chinese translations, the
# Noto CJK faces of the windows and the Song face (AR PL UMing) and Latin face (Nimbus Roman) of
# the reports.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "concrete strength from rebound hammer readings")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Corvane is the analysis program of a digital concrete rebound hammer (QM310): it imports the\n"
       "instrument's component files (*.Q31), lets readings be typed and corrected, computes every\n"
       "test area's and component's compressive strength, keeps projects (*.prj) and prints\n"
       "inspection reports through templates. Chinese user interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk, fonts-arphic-uming, fonts-urw-base35")
include(CPack)
