# The Windows installer and the portable zip (the windows preset): `pluvaro-VERSION-setup.exe`,
# made by makensis, and `pluvaro-VERSION-windows.zip`, both in the build directory and both built
# by default. They hold the three programs and the licences: Pluvaro's own, the CC BY-SA 4.0 of
# the compiled-in glyphs (from fonts-pc's copyright file) and that of the mingw-w64 runtime
# linked into the programs; the zip also a README.txt, since no installer tells what goes where.
find_program(PLUVARO_MAKENSIS makensis REQUIRED)
find_program(PLUVARO_ZIP zip REQUIRED)
set(PLUVARO_FONT_COPYRIGHT /usr/share/doc/fonts-pc/copyright
    CACHE FILEPATH "The copyright file of Debian's fonts-pc, whose licence text is passed on")
set(PLUVARO_RUNTIME_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright
    CACHE FILEPATH "The copyright file of Debian's mingw-w64 runtime, linked into the programs")

set(staging ${PROJECT_BINARY_DIR}/windows-package)
set(PLUVARO_VERSION ${PROJECT_VERSION})
set(PLUVARO_LICENCE ${staging}/LICENSE.txt)
set(PLUVARO_FONT_LICENCE ${staging}/LICENSE-fonts.txt)
set(PLUVARO_RUNTIME_LICENCE ${staging}/LICENSE-runtime.txt)
set(portable_readme ${staging}/README.txt)
set(PLUVARO_WINDOW ${staging}/pluvaro.exe)
set(PLUVARO_SIM ${staging}/pluvaro-sim.exe)
set(PLUVARO_SCR ${staging}/pluvaro.scr)
set(PLUVARO_INSTALLER ${PROJECT_BINARY_DIR}/pluvaro-${PROJECT_VERSION}-setup.exe)
set(portable_zip ${PROJECT_BINARY_DIR}/pluvaro-${PROJECT_VERSION}-windows.zip)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/pluvaro.nsi.in ${staging}/pluvaro.nsi @ONLY)
# In Windows's line ends, which every editor there shows.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${portable_readme} @ONLY
               NEWLINE_STYLE CRLF)

set(packaged_files ${PLUVARO_WINDOW} ${PLUVARO_SCR} ${PLUVARO_SIM} ${PLUVARO_LICENCE}
                   ${PLUVARO_FONT_LICENCE} ${PLUVARO_RUNTIME_LICENCE})
add_custom_command(
  OUTPUT ${packaged_files}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pluvaro> $<TARGET_FILE:pluvaro-scr>
          $<TARGET_FILE:pluvaro-sim> ${staging}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${PLUVARO_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PLUVARO_FONT_COPYRIGHT} ${PLUVARO_FONT_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PLUVARO_RUNTIME_COPYRIGHT} ${PLUVARO_RUNTIME_LICENCE}
  DEPENDS pluvaro pluvaro-scr pluvaro-sim ${PROJECT_SOURCE_DIR}/LICENSE ${PLUVARO_FONT_COPYRIGHT}
          ${PLUVARO_RUNTIME_COPYRIGHT}
  COMMENT "Staging the Windows programs and their licences"
  VERBATIM)
add_custom_command(
  OUTPUT ${PLUVARO_INSTALLER}
  COMMAND ${PLUVARO_MAKENSIS} -V2 -NOCD ${staging}/pluvaro.nsi
  DEPENDS ${packaged_files} ${staging}/pluvaro.nsi ${PLUVARO_WINDOWS_ICON}
  WORKING_DIRECTORY ${staging}
  COMMENT "Making the installer ${PLUVARO_INSTALLER}"
  VERBATIM)
# -X: no extra file attributes, so that the same files give the same zip.
add_custom_command(
  OUTPUT ${portable_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${portable_zip}
  COMMAND ${PLUVARO_ZIP} -q -X -j ${portable_zip} ${packaged_files} ${portable_readme}
  DEPENDS ${packaged_files} ${portable_readme}
  COMMENT "Making the portable zip ${portable_zip}"
  VERBATIM)
add_custom_target(pluvaro_windows_packages ALL DEPENDS ${PLUVARO_INSTALLER} ${portable_zip})
