# Helpers shared by every folder's CMakeLists.txt.

# The sanitizer tree's programs run a few times slower: the time bound of each test there is this
# many times its own.
if(VYRO_FUZZ)
  set(VYRO_TIMEOUT_FACTOR 2)
else()
  set(VYRO_TIMEOUT_FACTOR 1)
endif()

# vyro_library(name SOURCES ... [LIBS ...] [QT])
#   A static library whose headers are included as "folder/file.h" from src/.
function(vyro_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# vyro_test(name SOURCES ... LIBS ... [LABELS ...])
#   A GoogleTest program; each test case becomes a CTest test, run headless, with the generated
#   media folder in VYRO_TEST_MEDIA and the shipped data folder in VYRO_DATA_DIR.
function(vyro_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${VYRO_TIMEOUT_FACTOR}")
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} vyro_testsupport GTest::gtest GTest::gmock)
  add_dependencies(${name} vyro_test_media vyro_data)
  if(NOT A_LABELS)
    set(A_LABELS ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}")
  # The environment is a list, which does not survive the discovery's property passing: a file
  # that CTest reads after the discovered tests sets it on each of them.
  set(env "QT_QPA_PLATFORM=offscreen" "VYRO_TEST_MEDIA=${CMAKE_BINARY_DIR}/test-media"
      "VYRO_DATA_DIR=${VYRO_BIN_DIR}/data" "VYRO_BIN_DIR=${VYRO_BIN_DIR}" "VYRO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT \"${env}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# vyro_display_test(test TIMEOUT seconds): settings of a test that runs on an X server of its own
# (xvfb-run) and draws through Mesa's OpenGL: its time bound, scaled as every test's. In the
# sanitizer tree its leak check is off: Mesa's software driver leaves two small blocks behind even
# for a bare QOpenGLWidget, and the driver is unloaded when the display closes, before the check
# runs, so the report names no library a suppression could match. The address and
# undefined-behaviour checks stay on.
function(vyro_display_test test)
  cmake_parse_arguments(A "" "TIMEOUT" "" ${ARGN})
  math(EXPR timeout "${A_TIMEOUT} * ${VYRO_TIMEOUT_FACTOR}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
  if(VYRO_FUZZ)
    set_property(TEST ${test} APPEND PROPERTY
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
endfunction()

# vyro_bench(name SOURCES ... LIBS ...): a Google Benchmark (or timed) program in build/bench.
function(vyro_bench name)
  cmake_parse_arguments(A "PLAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  if(A_PLAIN)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  endif()
endfunction()

# vyro_fuzzer(name SOURCES ... LIBS ...): a libFuzzer target; its seed corpus is fuzz/corpus/<name>.
function(vyro_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(vyro_fuzzers ${name})
endfunction()
