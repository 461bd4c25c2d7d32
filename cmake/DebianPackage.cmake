# `make package` (cpack): a Debian package of the window, quillbeck-cli, the desktop entry, the
# icon, the type of file for Cabrillo logs and the manual page, with its dependencies worked
# out from the binaries by dpkg-shlibdeps.
include(GNUInstallDirs)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/quillbeck)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc})
# The changelog is the package's history, written by hand; its newest entry must be for the
# version the project sets.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT newest MATCHES "^quillbeck \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog: its newest entry is not for ${PROJECT_VERSION}: "
                      "add one at its top")
endif()
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillbeck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillbeck developers <quillbeck@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the sent exchange of Cabrillo contest logs")
# One string: several would make a list, joined with ";" into the description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quillbeck rewrites one field of every contact line of a Cabrillo\n"
       "contest log: the sent exchange, which becomes a running serial number\n"
       "or one fixed text. It comes as a small desktop program and as\n"
       "quillbeck-cli for scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
