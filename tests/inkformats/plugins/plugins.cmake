# Format plug-ins are found beside the running executable, so the plug-in test
# and the shared objects it expects there get a folder of their own.
set(QZ_PLUGIN_TEST_DIR ${CMAKE_CURRENT_BINARY_DIR}/plugin_test)
qz_test_dir(tests_inkformats_plugins DIR ${CMAKE_CURRENT_SOURCE_DIR}/inkformats/plugins LIBS qzink_static)
set_target_properties(tests_inkformats_plugins PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QZ_PLUGIN_TEST_DIR})
function(qz_test_module name source)
  add_library(${name} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/inkformats/plugins/module/${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${ARGN})
  # Without unique symbols dlclose really unloads, which a test checks (clang
  # makes none).
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${QZ_PLUGIN_TEST_DIR})
  add_dependencies(tests_inkformats_plugins ${name})
endfunction()
qz_test_module(plugin_a test_plugin.cpp PLUGIN_LETTER='a' PLUGIN_DESCRIPTION="Test plug-in a")
qz_test_module(plugin_b test_plugin.cpp PLUGIN_LETTER='b' PLUGIN_DESCRIPTION="Test plug-in b")
qz_test_module(no_factory odd_module.cpp ODD_NO_FACTORY)
qz_test_module(null_factory odd_module.cpp ODD_NULL_FACTORY)
qz_test_module(throwing_factory odd_module.cpp ODD_THROWING_FACTORY)
file(MAKE_DIRECTORY ${QZ_PLUGIN_TEST_DIR}/folder.so)
file(WRITE ${QZ_PLUGIN_TEST_DIR}/broken.so "not a shared object\n")
file(WRITE ${QZ_PLUGIN_TEST_DIR}/plugin_c.so.txt "not a plug-in name\n")
