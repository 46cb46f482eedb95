# The icon of the Windows programs: rendered by pluvaro-sim like the desktop icon, so this native
# tree is built for it below the windows build (only what the icon needs), as the font generator
# is. Gives PLUVARO_WINDOWS_ICON, the ICO file, and the target pluvaro_windows_icon that makes it.
include(ExternalProject)
set(native_icons_dir ${CMAKE_BINARY_DIR}/native-icons)
set(PLUVARO_WINDOWS_ICON ${native_icons_dir}/generated/pluvaro.ico)
ExternalProject_Add(pluvaro_native_icons
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${native_icons_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++ -DPLUVARO_TESTS=OFF
  BUILD_COMMAND $(MAKE) pluvaro_windows_icon
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PLUVARO_WINDOWS_ICON})
add_custom_target(pluvaro_windows_icon DEPENDS pluvaro_native_icons)
