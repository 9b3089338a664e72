# Test: the shared library exports exactly the functions that the public
# headers declare with NUV_API: every one of them, defined as a function in
# the global or the nuv namespace, and no other symbol.
#
# cmake -DLIBRARY=<libnuvtimelines.so> -DHEADER_DIR=<include/nuv> -DNM=<nm> -P CheckExports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PublicEntryPoints.cmake)

file(GLOB headers ${HEADER_DIR}/*.h)
nuv_public_entry_points(expected ${headers})
list(LENGTH expected expected_count)
if(expected_count EQUAL 0)
  message(FATAL_ERROR "no NUV_API declaration found under ${HEADER_DIR}")
endif()

execute_process(COMMAND ${NM} -D --defined-only --demangle --format=posix ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

set(problems "")
set(exported)
string(REPLACE "\n" ";" symbol_lines "${symbols}")
foreach(line IN LISTS symbol_lines)
  if(line STREQUAL "")
    continue()
  endif()
  # posix format: "<name> <type> <value> [<size>]"; a demangled name has spaces.
  if(NOT line MATCHES "^(.*) ([A-Za-z]) [0-9a-f]+( [0-9a-f]+)?$")
    string(APPEND problems "  unreadable nm line: ${line}\n")
    continue()
  endif()
  set(symbol "${CMAKE_MATCH_1}")
  set(type "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "\\(.*$" "" qualified "${symbol}")
  string(REGEX REPLACE "\\[abi:[^]]*\\]" "" qualified "${qualified}")
  string(REGEX REPLACE "^nuv::" "" name "${qualified}")
  if(NOT type STREQUAL "T" OR NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    string(APPEND problems "  exported but not a public function: ${symbol} (${type})\n")
    continue()
  endif()
  list(FIND expected "${name}" index)
  if(index EQUAL -1)
    string(APPEND problems "  exported but not declared NUV_API in a public header: ${symbol}\n")
  endif()
  list(APPEND exported "${name}")
endforeach()

foreach(name IN LISTS expected)
  list(FIND exported "${name}" index)
  if(index EQUAL -1)
    string(APPEND problems "  declared NUV_API but not exported: ${name}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "exports of ${LIBRARY}:\n${problems}")
endif()
message(STATUS "${expected_count} public entry points exported, nothing else")
