# Small helpers shared by the CMake files of the tree.

include(GoogleTest)

# qz_test_dir(<name> DIR <dir> LIBS <libs...> [LABELS <labels...>])
# Builds every *.cpp of <dir> into one test executable and registers its cases
# with CTest, so adding a test file needs no CMake edit. LABELS lets a group of
# tests be run alone (ctest -L).
function(qz_test_dir name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;LABELS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(_labels)
  if(ARG_LABELS)
    set(_labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QZ_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}" ${_labels})
endfunction()
