# Helpers shared by every folder's CMakeLists.txt.

# The sanitizer tree's programs run a few times slower: the time bound of each test there is this
# many times its own.
if(VYRO_FUZZ)
  set(VYRO_TIMEOUT_FACTOR 2)
else()
  set(VYRO_TIMEOUT_FACTOR 1)
endif()

# The tests' own code is compiled with less optimisation and lighter debug information than the
# programs: it is most of the build's compile time, and its speed does not matter. The libraries
# under test keep the programs' options. (The sanitizer tree builds everything at -O1 already.)
if(VYRO_FUZZ)
  set(VYRO_TEST_COMPILE_OPTIONS)
else()
  set(VYRO_TEST_COMPILE_OPTIONS -O1 -g1)
endif()

# vyro_add_subfolders(): adds, in name order, every folder below the current one that holds a
# CMakeLists.txt, at any depth (a folder's own CMakeLists.txt does not add its subfolders).
macro(vyro_add_subfolders)
  file(GLOB_RECURSE vyro_subfolder_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT vyro_subfolder_lists)
  foreach(list_file IN LISTS vyro_subfolder_lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endmacro()

# vyro_targets_below(dir out TYPES type... [UNDER regex]): the targets of the given types that the
# folder `dir` defines, and those of every folder below it whose path from the source root matches
# UNDER (all of them without it).
function(vyro_targets_below dir out)
  cmake_parse_arguments(A "" "UNDER" "TYPES" ${ARGN})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type IN_LIST A_TYPES)
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${sub})
    if(NOT A_UNDER OR rel MATCHES "${A_UNDER}")
      vyro_targets_below(${sub} sub_found TYPES ${A_TYPES} UNDER "${A_UNDER}")
      list(APPEND found ${sub_found})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# vyro_library(name SOURCES ... [LIBS ...] [QT])
#   A static library whose headers are included as "folder/file.h" from src/.
function(vyro_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# vyro_test(name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [PROCESSORS n])
#   A GoogleTest program; each test case becomes a CTest test, run headless, with the generated
#   media folder in VYRO_TEST_MEDIA and the shipped data folder in VYRO_DATA_DIR. PROCESSORS is how
#   many of CTest's parallel slots each case takes (1 unless given).
function(vyro_test name)
  cmake_parse_arguments(A "" "TIMEOUT;PROCESSORS" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  if(NOT A_PROCESSORS)
    set(A_PROCESSORS 1)
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${VYRO_TIMEOUT_FACTOR}")
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${VYRO_TEST_COMPILE_OPTIONS})
  vyro_pch_test_target(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} vyro_testsupport GTest::gtest GTest::gmock)
  add_dependencies(${name} vyro_test_media vyro_data)
  if(NOT A_LABELS)
    set(A_LABELS ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${A_LABELS}" PROCESSORS ${A_PROCESSORS})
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

# vyro_xvfb_command(out screen): the command that runs a test under an X server of its own with a
# screen of `screen` (WxH). xvfb-run -a takes the first display number without a lock file, and the
# X server makes that file only once it starts: tests started side by side could pick the same
# number, and the later one then talks to the other's server, which refuses it. Each test starts
# its search at a number of its own, 10 apart from the next test's; the sanitizer tree's tests
# search above the other tree's, so that both suites may run at once.
function(vyro_xvfb_command out screen)
  get_property(base GLOBAL PROPERTY VYRO_NEXT_DISPLAY)
  if(NOT base)
    set(base 100)
    if(VYRO_FUZZ)
      set(base 2100)
    endif()
  endif()
  math(EXPR next "${base} + 10")
  set_property(GLOBAL PROPERTY VYRO_NEXT_DISPLAY ${next})
  set(${out} ${XVFB_RUN} -n ${base} -a -s "-screen 0 ${screen}x24" PARENT_SCOPE)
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

# vyro_screenshot_test(test SOURCES ... LIBS ... TIMEOUT seconds [DEPENDS ...] [LABELS ...]
#                      [MEDIA] [WEBENGINE] [SCREENS WxH ...])
#   A GoogleTest program <test>_test that draws on a real X display: CTest runs it as <test> under
#   an X server of its own (xvfb-run, when it is installed), on the xcb platform, in build/tests
#   (its screenshots go below there), with the shipped data folder in VYRO_DATA_DIR. MEDIA: it also
#   reads the generated media (VYRO_TEST_MEDIA). WEBENGINE: it shows Qt WebEngine pages, whose
#   sandbox cannot start for root, so a tree configured by root runs it without the sandbox.
#   DEPENDS: further targets it needs built first. SCREENS: the X server's screen sizes, the first
#   one (1280x800 when none is given) for <test>, each further one for <test>_<WxH>.
#   WINDOW_MANAGERS: the window managers the test's support starts (support/x_window_manager.h),
#   openbox when none is given; each one after the first is run as <test>_<manager> (and
#   <test>_<manager>_<WxH>), named to the test in VYRO_TEST_WINDOW_MANAGER.
# The GoogleTest program of a test that runs on an X server, in build/tests.
function(vyro_x_program program)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${program} ${A_SOURCES})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${program} PRIVATE ${VYRO_TEST_COMPILE_OPTIONS})
  vyro_pch_test_target(${program})
  target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${program} PRIVATE ${A_LIBS} vyro_testsupport GTest::gtest)
endfunction()

function(vyro_screenshot_test test)
  cmake_parse_arguments(A "MEDIA;WEBENGINE" "TIMEOUT" "SOURCES;LIBS;DEPENDS;LABELS;SCREENS;WINDOW_MANAGERS" ${ARGN})
  if(NOT A_SCREENS)
    set(A_SCREENS 1280x800)
  endif()
  if(NOT A_WINDOW_MANAGERS)
    set(A_WINDOW_MANAGERS openbox)
  endif()
  set(program ${test}_test)
  vyro_x_program(${program} SOURCES ${A_SOURCES} LIBS ${A_LIBS})
  add_dependencies(${program} ${A_DEPENDS} vyro_data)
  set(env "QT_QPA_PLATFORM=xcb")
  if(A_MEDIA)
    add_dependencies(${program} vyro_test_media)
    list(APPEND env "VYRO_TEST_MEDIA=${CMAKE_BINARY_DIR}/test-media")
  endif()
  list(APPEND env "VYRO_DATA_DIR=${VYRO_BIN_DIR}/data")
  if(A_WEBENGINE)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0")
      list(APPEND env "QTWEBENGINE_DISABLE_SANDBOX=1")
    endif()
  endif()
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  list(GET A_SCREENS 0 first)
  list(GET A_WINDOW_MANAGERS 0 firstManager)
  foreach(manager IN LISTS A_WINDOW_MANAGERS)
    foreach(screen IN LISTS A_SCREENS)
      set(name ${test})
      if(NOT manager STREQUAL firstManager)
        set(name ${name}_${manager})
      endif()
      if(NOT screen STREQUAL first)
        set(name ${name}_${screen})
      endif()
      vyro_xvfb_command(xvfb ${screen})
      add_test(NAME ${name} COMMAND ${xvfb} $<TARGET_FILE:${program}>)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env};VYRO_TEST_WINDOW_MANAGER=${manager}"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      if(A_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
      endif()
      vyro_display_test(${name} TIMEOUT ${A_TIMEOUT})
    endforeach()
  endforeach()
endfunction()

# vyro_x_test(test SOURCES ... LIBS ... TIMEOUT seconds LABELS ... [DEPENDS ...] [SCREEN WxH])
#   A GoogleTest program <test>_test that works with programs on a real X server: CTest runs it as
#   <test> in build/tests under an X server of its own (xvfb-run), on the xcb platform, with the
#   programs' folder in VYRO_BIN_DIR, the shipped data in VYRO_DATA_DIR and the generated media in
#   VYRO_TEST_MEDIA. Without xvfb-run it runs offscreen (VYRO_NO_XVFB set) and reports itself
#   skipped. The leak check stays on in the sanitizer tree unless the test is also made a display
#   test (vyro_display_test). SCREEN: the X server's screen size, 1280x800 unless given.
function(vyro_x_test test)
  cmake_parse_arguments(A "" "TIMEOUT;SCREEN" "SOURCES;LIBS;DEPENDS;LABELS" ${ARGN})
  if(NOT A_SCREEN)
    set(A_SCREEN 1280x800)
  endif()
  set(program ${test}_test)
  vyro_x_program(${program} SOURCES ${A_SOURCES} LIBS ${A_LIBS})
  if(A_DEPENDS)
    add_dependencies(${program} ${A_DEPENDS})
  endif()
  set(env "VYRO_BIN_DIR=${VYRO_BIN_DIR}" "VYRO_DATA_DIR=${VYRO_BIN_DIR}/data"
          "VYRO_TEST_MEDIA=${CMAKE_BINARY_DIR}/test-media")
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    vyro_xvfb_command(xvfb ${A_SCREEN})
    add_test(NAME ${test} COMMAND ${xvfb} $<TARGET_FILE:${program}>)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${test} COMMAND $<TARGET_FILE:${program}>)
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "VYRO_NO_XVFB=1")
  endif()
  math(EXPR timeout "${A_TIMEOUT} * ${VYRO_TIMEOUT_FACTOR}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} LABELS "${A_LABELS};xvfb" ENVIRONMENT "${env}"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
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

# Precompiled headers. Four small donor libraries compile cmake/pch/core.h or widgets.h (the
# standard and Qt headers most files include), with the libraries' options or with the tests' own
# (test.h adds GoogleTest's); every other target of the tree reuses the donor of its kind, chosen
# at the end of the configure (vyro_finish_targets): widgets where the target links Qt's
# widgets, at any depth, the tests' where the target is built with the tests' options. Parsing
# those headers once instead of in every file is most of what a cold build saves.
option(VYRO_PCH "Precompile the standard and Qt headers most files include" ON)
# Qt's headers come with the precompiled headers into every file of a library or program of QtCore
# alone, also into the many files that use no Qt (the store, the profile files, the paths), and
# each file that includes them asks for QtCore's version tag: a program that links such a file
# would load QtCore and its libraries for nothing (the store's benchmark programs are to start
# without them). Those files go without the tag; a file that calls Qt still has QtCore loaded.
set(VYRO_PCH_CORE_DEFINITIONS QT_NO_VERSION_TAGGING)

function(vyro_pch_donor name header use)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/donor.cpp)
  set_target_properties(${name} PROPERTIES VYRO_PCH_USE ${use})
  target_precompile_headers(${name} PRIVATE ${header})
endfunction()

# Marks a target as built with the tests' own compile options.
function(vyro_pch_test_target target)
  set_target_properties(${target} PROPERTIES VYRO_PCH_USE test)
endfunction()

# How much of Qt `target` links, itself or through the libraries it links: "widgets", "core" or
# "none".
function(vyro_qt_level target out)
  get_property(known GLOBAL PROPERTY VYRO_QT_LEVEL_${target} SET)
  if(known)
    get_property(level GLOBAL PROPERTY VYRO_QT_LEVEL_${target})
    set(${out} ${level} PARENT_SCOPE)
    return()
  endif()
  set(level none)
  if(target MATCHES "^Qt6?::(Widgets|OpenGLWidgets|WebEngineWidgets|Test)$")
    set(level widgets)
  elseif(target MATCHES "^Qt6?::")
    set(level core)
  elseif(TARGET ${target})
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${target} LINK_LIBRARIES)
      foreach(lib IN LISTS libs)
        vyro_qt_level("${lib}" deeper)
        if(deeper STREQUAL "widgets")
          set(level widgets)
          break()
        elseif(deeper STREQUAL "core")
          set(level core)
        endif()
      endforeach()
    endif()
  endif()
  set_property(GLOBAL PROPERTY VYRO_QT_LEVEL_${target} ${level})
  set(${out} ${level} PARENT_SCOPE)
endfunction()

# Gives every library and program of the tree (the donors too) the fuzzers' coverage
# instrumentation where it is wanted, and its donor's precompiled headers.
function(vyro_finish_targets)
  vyro_targets_below(${CMAKE_SOURCE_DIR} targets TYPES STATIC_LIBRARY SHARED_LIBRARY MODULE_LIBRARY EXECUTABLE
                     OBJECT_LIBRARY)
  foreach(target IN LISTS targets)
    get_target_property(use ${target} VYRO_PCH_USE)
    if(NOT use)
      set(use lib)
    endif()
    # In the sanitizer tree, everything but the tests' own code carries the coverage that guides
    # the fuzz targets.
    if(VYRO_FUZZ AND use STREQUAL "lib")
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    if(NOT VYRO_PCH OR target MATCHES "^vyro_pch_")
      continue()
    endif()
    # Only targets with C++ sources of their own.
    get_target_property(sources ${target} SOURCES)
    set(cxx OFF)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|cc|cxx)$")
        set(cxx ON)
        break()
      endif()
    endforeach()
    if(NOT cxx)
      continue()
    endif()
    # A target without Qt is built without its options (position-independent code): it keeps to
    # its own headers.
    vyro_qt_level(${target} kind)
    if(kind STREQUAL "none")
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM vyro_pch_${use}_${kind})
    if(use STREQUAL "lib" AND kind STREQUAL "core")
      target_compile_definitions(${target} PRIVATE ${VYRO_PCH_CORE_DEFINITIONS})
    endif()
  endforeach()
endfunction()
