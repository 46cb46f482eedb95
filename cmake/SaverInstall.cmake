# What the screen-saver systems look for, installed beside bin/pluvaro-saver: the link by which
# xscreensaver and xsecurelock's saver_xscreensaver find it in their saver directory, its entry in
# xscreensaver's settings, its entry for mate-screensaver, and its manual page.
set(saver_link ${PROJECT_BINARY_DIR}/packaging/saver/pluvaro)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/saver)
file(RELATIVE_PATH saver_link_target
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver ${CMAKE_INSTALL_FULL_BINDIR}/pluvaro-saver)
file(CREATE_LINK ${saver_link_target} ${saver_link} SYMBOLIC)
install(FILES ${saver_link} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/saver/pluvaro.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/saver/pluvaro-screensaver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers RENAME pluvaro.desktop)
pluvaro_compressed(${PROJECT_SOURCE_DIR}/man/pluvaro-saver.6 ${CMAKE_INSTALL_MANDIR}/man6)
add_custom_target(pluvaro_saver_manual ALL DEPENDS ${compressed_dir}/pluvaro-saver.6.gz)

# The package runs without a screen saver (the saver can open a window of its own), so the
# systems that start it are suggestions.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xsecurelock | mate-screensaver")
string(APPEND CPACK_PACKAGE_DESCRIPTION
       "\npluvaro-saver shows the same pictures as a screen saver for xscreensaver,\n"
       "xsecurelock and mate-screensaver.")
