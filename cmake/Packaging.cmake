# Installation (GNUInstallDirs: the two executables, their manual pages, the desktop entry and the
# icon) and the Debian package: `cpack -G DEB` in the build directory. The package's dependencies
# are worked out by dpkg-shlibdeps from the libraries the executables actually link.
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

set(PLUVARO_PACKAGE_MAINTAINER "Pluvaro maintainers <pluvaro@pluvaro.org>"
    CACHE STRING "Name and mail address of the Debian package's maintainer")
# The Debian revision: the package is made apart from the sources, so it is not a native one.
set(debian_revision 1)

# The manual pages and the package's changelog are installed compressed with gzip -9n (no name,
# no time stamp, so that the same sources give the same bytes), as Debian's policy asks.
set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
function(pluvaro_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(copy ${compressed_dir}/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND pluvaro_compressed_files ${copy}.gz)
  set(pluvaro_compressed_files ${pluvaro_compressed_files} PARENT_SCOPE)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

set(pluvaro_compressed_files)
pluvaro_compressed(${PROJECT_SOURCE_DIR}/man/pluvaro.6 ${CMAKE_INSTALL_MANDIR}/man6)
pluvaro_compressed(${PROJECT_SOURCE_DIR}/man/pluvaro-sim.1 ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
pluvaro_compressed(${PROJECT_BINARY_DIR}/packaging/changelog.Debian ${CMAKE_INSTALL_DOCDIR})
add_custom_target(pluvaro_compressed ALL DEPENDS ${pluvaro_compressed_files})

# The copyright file in Debian's machine-readable format: Pluvaro's own licence, and the
# CC BY-SA 4.0 of the compiled-in glyphs with the licence text that fonts-pc itself ships.
# Pluvaro's licence text is the one in LICENSE, as the format's continuation lines (blank lines
# become " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" permission_start)
string(SUBSTRING "${licence}" ${permission_start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " PLUVARO_LICENCE_TEXT " ${licence}")
set(PLUVARO_FONT_COPYRIGHT /usr/share/doc/fonts-pc/copyright
    CACHE FILEPATH "The copyright file of Debian's fonts-pc, whose licence text is passed on")
if(NOT EXISTS ${PLUVARO_FONT_COPYRIGHT})
  message(FATAL_ERROR "${PLUVARO_FONT_COPYRIGHT} is missing: install the Debian package fonts-pc "
                      "(scripts/setup-debian build) or set PLUVARO_FONT_COPYRIGHT.")
endif()
file(READ ${PLUVARO_FONT_COPYRIGHT} font_copyright)
# The licence text: the continuation lines after "License: CC-BY-SA-4.0-Int", up to the blank line
# that ends that paragraph.
set(licence_field "License: CC-BY-SA-4.0-Int\n")
string(FIND "${font_copyright}" "${licence_field}" licence_start)
if(licence_start EQUAL -1)
  message(FATAL_ERROR "${PLUVARO_FONT_COPYRIGHT} holds no CC-BY-SA-4.0-Int licence text")
endif()
string(LENGTH "${licence_field}" licence_field_length)
math(EXPR licence_start "${licence_start} + ${licence_field_length}")
string(SUBSTRING "${font_copyright}" ${licence_start} -1 PLUVARO_FONT_LICENCE_TEXT)
string(FIND "${PLUVARO_FONT_LICENCE_TEXT}" "\n\n" licence_end)
string(SUBSTRING "${PLUVARO_FONT_LICENCE_TEXT}" 0 ${licence_end} PLUVARO_FONT_LICENCE_TEXT)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
               ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pluvaro)

# The way back from `cmake --install`: `cmake --build build/release --target uninstall` removes
# the files that the last install from this build directory wrote.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPLUVARO_MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pluvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "art generator and screen saver of wandering pixel fields")
# Lines of at most 80 characters, as the control file's extended description wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Up to twenty pixel fields wander over the screen in random diagonal steps and\n"
    "leave dotted trails in a cycling colour, in the PC's EGA and VGA screen modes.\n"
    "F1 opens a settings form in Dutch. pluvaro-sim runs the same program on a\n"
    "simulated PC with a virtual clock and writes its screens as PNG files and its\n"
    "sessions as films (GIF, WebM, MP4).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
if(TARGET pluvaro-saver)
  include(${CMAKE_CURRENT_LIST_DIR}/SaverInstall.cmake)
endif()
set(CPACK_PACKAGE_CONTACT "${PLUVARO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${debian_revision})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/ReleaseTargets.cmake)
