# Targets run by hand, not by the tests:
#   gallery  renders docs/gallery/*.png with pluvaro-sim (scripts/gallery)
#   soak     one virtual day at the shortest picture period (the test suite runs one hour of it)
add_custom_target(gallery
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/gallery $<TARGET_FILE:pluvaro-sim> ${PROJECT_SOURCE_DIR}/docs/gallery
  DEPENDS pluvaro-sim
  USES_TERMINAL
  VERBATIM)

if(TARGET release_tests)
  # The install and package tests work on this build directory with this CMake.
  foreach(tests release_tests release_long_tests)
    target_compile_definitions(${tests} PRIVATE
      PLUVARO_BUILD_DIR="${PROJECT_BINARY_DIR}" PLUVARO_CMAKE="${CMAKE_COMMAND}"
      PLUVARO_CPACK="${CMAKE_CPACK_COMMAND}" PLUVARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(${tests} pluvaro_icon)
  endforeach()
  add_custom_target(soak
    COMMAND release_long_tests --gtest_also_run_disabled_tests --gtest_filter=Soak.DISABLED_*
    USES_TERMINAL
    VERBATIM)
endif()
