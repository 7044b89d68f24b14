# The dynamic symbols of the engine library are exactly the 22 names of its
# version script.
file(READ ${MAP} map)
string(REGEX MATCHALL "qz[A-Za-z]+" listed "${map}")
list(SORT listed)
list(LENGTH listed n_listed)
if(NOT n_listed EQUAL 22)
  message(FATAL_ERROR "the version script lists ${n_listed} names, not 22")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../dynamic_symbols.cmake)
dynamic_symbols(exported ${LIBRARY})
if(NOT exported STREQUAL listed)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${listed}")
endif()
message(STATUS "libDravelinEngine exports the 22 entry points and nothing else")
