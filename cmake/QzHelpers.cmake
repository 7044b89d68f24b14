# Small helpers shared by the CMake files of the tree.

include(GoogleTest)

# quillane_wx<name>: the toolkit's libraries of the components, for targets to
# link.
function(quillane_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(quillane_wx${name} INTERFACE)
  target_include_directories(quillane_wx${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(quillane_wx${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(quillane_wx${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(quillane_wx${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

# qz_test_dir(<name> DIR <dirs...> LIBS <libs...> [LABELS <labels...>])
# Builds every *.cpp of the <dirs> into one test executable and registers its
# cases with CTest, so adding a test file needs no CMake edit. LABELS lets a
# group of tests be run alone (ctest -L).
function(qz_test_dir name)
  cmake_parse_arguments(ARG "" "" "DIR;LIBS;LABELS" ${ARGN})
  list(TRANSFORM ARG_DIR APPEND /*.cpp OUTPUT_VARIABLE _patterns)
  file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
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

# qz_gui_test_dir(<name> TEST <test> DIR <dir> [MAIN <lib>] [LIBS <libs...>] [EXCLUDE <files...>])
# Builds every *.cpp of <dir> with the window tests' start-up (the library
# qztest_gui_main, or the one MAIN names) into one program, run under Xvfb as the CTest test <test>,
# labelled "gui". The programs take turns: each starts an X server of its own.
function(qz_gui_test_dir name)
  cmake_parse_arguments(ARG "" "DIR;TEST;MAIN" "LIBS;EXCLUDE" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN qztest_gui_main)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM _sources ${ARG_EXCLUDE})
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_MAIN} ${ARG_LIBS})
  qz_window_test(${ARG_TEST} ${name} TIMEOUT 900
                 ENVIRONMENT QZ_TEST_BINARY_DIR=${CMAKE_BINARY_DIR} QZ_QUILLANE_PROGRAM=$<TARGET_FILE:quillane>
                             ${QZ_TOOLKIT_LSAN_OPTIONS})
endfunction()

# qz_window_test(<test> <target> TIMEOUT <seconds> ENVIRONMENT <variables...>)
# Registers the window test program <target> as the CTest test <test>, labelled
# "gui", run by tests/run_window_tests.sh under an X server of its own. The
# programs take turns, since xvfb-run -a may give two starting at once the
# same display.
function(qz_window_test test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  find_program(XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME ${test} COMMAND ${CMAKE_SOURCE_DIR}/tests/run_window_tests.sh $<TARGET_FILE:${target}>)
  set_tests_properties(${test} PROPERTIES
    LABELS gui
    TIMEOUT ${ARG_TIMEOUT}
    RESOURCE_LOCK xvfb
    ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
