# Installation (GNUInstallDirs: the two executables, their manual pages, the desktop entry and the
# icon) and the Debian package: `cpack -G DEB` in the build directory. The package's dependencies
# are worked out by dpkg-shlibdeps from the libraries the executables actually link.
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

install(FILES ${PROJECT_SOURCE_DIR}/man/pluvaro.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/man/pluvaro-sim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pluvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "art generator and screen saver of wandering pixel fields")
set(CPACK_PACKAGE_DESCRIPTION
    "Up to twenty pixel fields wander over the screen in random diagonal steps and leave dotted "
    "trails in a cycling colour, in the PC's EGA and VGA screen modes. F1 opens a settings form "
    "in Dutch. pluvaro-sim runs the same program on a simulated PC with a virtual clock and "
    "writes its screens as PNG files.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Pluvaro maintainers <pluvaro@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/ReleaseTargets.cmake)
