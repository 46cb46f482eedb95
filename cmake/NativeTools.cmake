# The build-time generators of tools/, compiled for the machine that builds (not for the target)
# in a build of their own below this one. Their targets are imported under the names that a
# native build gives them, so that the rest of the build uses them the same way.
include(ExternalProject)
set(native_tools_dir ${CMAKE_BINARY_DIR}/native-tools)
ExternalProject_Add(pluvaro_native_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
  BINARY_DIR ${native_tools_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${native_tools_dir}/pluvaro_font_generator)
add_executable(pluvaro_font_generator IMPORTED)
set_target_properties(pluvaro_font_generator PROPERTIES
  IMPORTED_LOCATION ${native_tools_dir}/pluvaro_font_generator)
