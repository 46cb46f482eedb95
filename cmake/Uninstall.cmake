# Removes what the last `cmake --install` of this build directory wrote, as its
# install_manifest.txt lists it, below DESTDIR when that is set (as it was for the install): run
# as the target `uninstall` (`sudo cmake --build build/release --target uninstall`). A listed file that is gone already is
# told and passed over; one that cannot be removed fails the target. The folders stay, since
# others may have files in them.
#   cmake -DPLUVARO_MANIFEST=<build>/install_manifest.txt -P Uninstall.cmake
if(NOT EXISTS "${PLUVARO_MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${PLUVARO_MANIFEST} is missing "
                      "(cmake --install writes it)")
endif()
file(STRINGS "${PLUVARO_MANIFEST}" installed_files)
set(failed)
foreach(listed IN LISTS installed_files)
  set(installed "$ENV{DESTDIR}${listed}")
  if(NOT EXISTS "${installed}" AND NOT IS_SYMLINK "${installed}")
    message(STATUS "Gone already: ${installed}")
    continue()
  endif()
  message(STATUS "Removing: ${installed}")
  file(REMOVE "${installed}")
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    list(APPEND failed "${installed}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " failed_lines)
  message(FATAL_ERROR "could not remove (as root: sudo cmake --build ... --target uninstall):\n"
                      "  ${failed_lines}")
endif()
