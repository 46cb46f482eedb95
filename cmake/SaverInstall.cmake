# What the screen-saver systems look for, installed with bin/pluvaro-saver: the link by which
# xscreensaver and xsecurelock's saver_xscreensaver find it in their saver directory, its entry in
# xscreensaver's settings, its entry for mate-screensaver, and its manual page.
#
# xscreensaver looks for its savers and their settings in /usr/libexec/xscreensaver and
# /usr/share/xscreensaver/config only, whatever the prefix, so the link and the entry go there
# also below /usr/local (the default prefix); an install without root's rights below a prefix of
# its own sets these two to folders of its own.
#
# The link is named pluvaro-saver, as the saver itself: xscreensaver's settings dialog takes the
# name of an entry's program for the file of its settings (pluvaro-saver.xml) and for the manual
# page its Documentation button opens. Earlier versions named the link pluvaro; a link of that
# name stays beside it, so that an entry `pluvaro --root` written for them still runs the saver
# and not the window program of the same name on the PATH, which refuses --root.
set(PLUVARO_XSCREENSAVER_DIR /usr/libexec/xscreensaver CACHE PATH
    "Where xscreensaver looks for its savers (the links to pluvaro-saver go there)")
set(PLUVARO_XSCREENSAVER_CONFIG_DIR /usr/share/xscreensaver/config CACHE PATH
    "Where xscreensaver's settings look for the savers' entries (pluvaro-saver.xml goes there)")
# The links are made when installing, relative to the prefix given then (cmake --install --prefix).
foreach(link_name IN ITEMS pluvaro-saver pluvaro)
  install(CODE "
    set(folder \"\$ENV{DESTDIR}${PLUVARO_XSCREENSAVER_DIR}\")
    file(RELATIVE_PATH target \"${PLUVARO_XSCREENSAVER_DIR}\"
         \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pluvaro-saver\")
    file(MAKE_DIRECTORY \"\${folder}\")
    message(STATUS \"Installing: \${folder}/${link_name} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\${folder}/${link_name}\" SYMBOLIC)
    # The manifest names the installed files without DESTDIR, as CMake's own entries do.
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${PLUVARO_XSCREENSAVER_DIR}/${link_name}\")
  ")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/saver/pluvaro-saver.xml
        DESTINATION ${PLUVARO_XSCREENSAVER_CONFIG_DIR})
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
