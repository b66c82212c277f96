# Shared build rules. Every target of the system goes through one of these functions,
# so visibility, sanitizers and test environment are set in one place.

if(TARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # A sanitized program linked position independent carries millions of relative relocations:
  # a quarter of its size on disk, all applied at every start. The release build stays PIE.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  # Their line tables, which the sanitizers' reports read, compressed: a sixth less again.
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

if(TARN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(TARN_FUZZ)
  # Coverage for the fuzzer in every library the targets link, plus ASan.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# lld links the large sanitized test programs several times faster than the default linker.
find_program(TARN_LLD ld.lld)
if(TARN_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# The sanitized test build (the one CI runs) takes every warning as an error.
if(TARN_SANITIZE AND TARN_TESTS)
  add_compile_options(-Werror)
endif()

find_package(GTest)

# Framework and shared units: static, PIC, hidden; each deliverable links its own copy.
function(tarn_static_defaults target)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Shared library loaded by file name; only TARN_EXPORT names are visible, and the
# static framework copies inside it stay private to it.
function(tarn_shared_library target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  tarn_static_defaults(${target})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()

# A desk test or bench stands in for the main program: the desks bind the host's exports from
# the executable by name, log in to a back office in the process (the fixture) and load these
# libraries by file name from the program's folder. DEPENDS names what one loads beyond them.
set(TARN_DESK_RUNTIME memstore wtuxwstarn tarn_face face_skin)
function(tarn_desk_parts target)
  target_link_libraries(${target} PRIVATE tarn_backoffice_fixture tarn_host_exports)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(${target} ${TARN_DESK_RUNTIME})
endfunction()

# A GoogleTest executable registered with CTest. GUI tests get a QApplication on the
# offscreen platform from testing/gtest_main_gui.cpp. DESK: a desk test (tarn_desk_parts), its
# windows checked against the stand-in skin too. DEPENDS: libraries it loads by file name;
# DEFINES: its compile definitions. LABELS choose the suites of scripts/test.sh's later passes:
# "repeat" (run again side by side, repeated), "closedday" (again under a closed-day clock).
# TSAN_FILTER: the cases (a GoogleTest filter) a ThreadSanitizer build runs of it; the suite is
# labelled "tsan".
function(tarn_test target)
  if(NOT TARN_TESTS OR TARN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI;DESK" "TIMEOUT;SHARDS;TSAN_FILTER" "SOURCES;LIBS;LABELS;DEPENDS;DEFINES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  tarn_static_defaults(${target})
  set_property(GLOBAL APPEND PROPERTY TARN_TEST_TARGETS ${target})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE tarn_gtest_main_gui tarn_screens)
    set_property(GLOBAL APPEND PROPERTY TARN_GUI_TESTS ${target})
  else()
    target_link_libraries(${target} PRIVATE tarn_gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  if(ARG_DESK)
    tarn_desk_parts(${target})
    add_dependencies(${target} kwui_faceprobe)
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  endif()
  if(TARN_TSAN)
    # The libraries the program loads take the program's copy too.
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/testing/tsanclocklock.cpp)
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=pthread_mutex_clocklock)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  # The link-order check off: the closed-day pass preloads libfaketime before the runtime.
  list(APPEND env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=1:verify_asan_link_order=0")
  list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1")
  if(ARG_TSAN_FILTER)
    list(APPEND ARG_LABELS tsan)
    if(TARN_TSAN)
      list(APPEND env "GTEST_FILTER=${ARG_TSAN_FILTER}")
    endif()
  endif()
  # A safety net for a hung suite, not a figure of speed: sanitized suites side by side on a
  # loaded machine take several times their quiet time.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  # ThreadSanitizer runs a suite several times slower still.
  if(TARN_TSAN)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  # A long suite runs as SHARDS CTest entries (target_1 ...), each a share of its cases, so that
  # ctest -j spreads it over the cores.
  set(names)
  if(ARG_SHARDS)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(i RANGE ${last})
      math(EXPR n "${i} + 1")
      set(names ${names} ${target}_${n})
      add_test(NAME ${target}_${n} COMMAND ${target} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
      set_tests_properties(${target}_${n} PROPERTIES ENVIRONMENT
                           "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    set(names ${target})
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}")
  endif()
  set_tests_properties(${names} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${names} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# One test executable per folder: every tests/*.cpp of DIR.
function(tarn_folder_tests target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(sources)
    tarn_test(${target} SOURCES ${sources} ${ARGN})
  endif()
endfunction()

# libFuzzer target (TARN_FUZZ builds with clang only).
function(tarn_fuzz target)
  if(NOT TARN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# Google Benchmark target (TARN_BENCH only). With the tests it is also a CTest entry labelled
# "bench": its short run (testing/bench/benchrun.h), each benchmark at its smallest size for one pass,
# which fails on a benchmark's error; the main test run leaves that label to its own phase.
# TARN_BENCH_OUT_OF_ALL keeps the benches out of the default build: scripts/bench-short.sh builds
# them a batch at a time (a sanitized bench program is some 230 MB).
option(TARN_BENCH_OUT_OF_ALL "Leave the bench targets out of the default build" OFF)
# DESK, DEPENDS and DEFINES as for tarn_test; a desk bench needs the tests' fixture (TARN_TESTS).
function(tarn_bench target)
  cmake_parse_arguments(ARG "DESK" "" "SOURCES;LIBS;DEPENDS;DEFINES" ${ARGN})
  if(NOT TARN_BENCH OR TARN_FUZZ OR (ARG_DESK AND NOT TARGET tarn_backoffice_fixture))
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
  if(ARG_DESK)
    tarn_desk_parts(${target})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  endif()
  if(TARN_BENCH_OUT_OF_ALL)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(TARN_TESTS AND NOT TARN_FUZZ)
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    # A bound for a bench that hangs, not its figure: sanitized and side by side they run slow
    # (the combination benches' short runs take four to five minutes on a loaded machine).
    set_tests_properties(${target} PROPERTIES LABELS bench TIMEOUT 600 ENVIRONMENT
      "TARN_BENCH_SHORT=1;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:verify_asan_link_order=0;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endfunction()

# Precompiled headers. Nearly every unit parses the same few Qt headers, several seconds of the
# sanitized build each; one precompiled copy per set of code-generation flags (library or
# executable, hidden or default visibility; the test programs also GoogleTest), each made once
# and reused by every target of that set. The host targets define none of Qt's QT_*_LIB macros,
# so a target may link any set of Qt modules; the headers kept here are the ones that read none
# of them (QtTest does, so it stays out).
option(TARN_PCH "Precompile the common Qt headers once for all targets" ON)
set(TARN_PCH_HEADERS
  <algorithm> <functional> <map> <memory> <vector>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDate> <QDateTime> <QDir> <QFile>
  <QFileInfo> <QGridLayout> <QHash> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QRadioButton>
  <QRegularExpression> <QSet> <QString> <QStringList> <QTableView> <QTabBar> <QTabWidget>
  <QTimer> <QToolButton> <QVariant> <QVBoxLayout>)
# Units that name something after one of Qt's keyword macros ("slots"; log4cxx's "emit") read
# their own headers only.
set(TARN_PCH_SKIP orders/margin/quickqueue.cpp tokenapi/tokenapi.cpp tokenapi/tests/test_tokenapi.cpp
  support/debug/debuglog.cpp support/debug/debug.cpp support/debug/tests/test_debuglog.cpp)

# Every target defined under DIR, into OUT.
function(tarn_collect_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarn_collect_targets(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether TARGET links Qt, itself or through what it links, into OUT: the headers' version tag
# needs QtCore in the link.
function(tarn_links_qt target out)
  set(todo ${target})
  set(seen)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    set(libs)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(linked ${t} ${prop})
      if(linked)
        list(APPEND libs ${linked})
      endif()
    endforeach()
    foreach(lib IN LISTS libs)
      if(lib MATCHES "Qt6?::")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          list(APPEND todo ${lib})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives every C++ target of the build the precompiled headers of its flag set; called once,
# after all targets are defined.
function(tarn_precompile_all)
  # The fuzz build's few units read mostly QtCore, which a precompiled widget set would not pay.
  if(NOT TARN_PCH OR TARN_FUZZ)
    return()
  endif()
  set(qt_includes)
  foreach(qt Core Gui Widgets)
    list(APPEND qt_includes $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  # Qt asks for -fPIC after CMake's -fPIE in every target that links it; a copy is valid only for
  # units of the same setting, so every target of the build takes it.
  set(qt_options $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_OPTIONS>)
  get_property(tests GLOBAL PROPERTY TARN_TEST_TARGETS)
  tarn_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(code exe)
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set(code lib)
    else()
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    get_target_property(target_dir ${t} SOURCE_DIR)
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${target_dir})
      cmake_path(RELATIVE_PATH src BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      if(src IN_LIST TARN_PCH_SKIP)
        set_source_files_properties(${CMAKE_SOURCE_DIR}/${src} DIRECTORY ${target_dir}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    get_target_property(vis ${t} CXX_VISIBILITY_PRESET)
    get_target_property(inlines ${t} VISIBILITY_INLINES_HIDDEN)
    get_target_property(pic ${t} POSITION_INDEPENDENT_CODE)
    if(vis STREQUAL "hidden" AND inlines)
      set(visibility hidden)
    elseif(NOT vis AND NOT inlines)
      set(visibility default)
    else()
      continue()
    endif()
    tarn_links_qt(${t} qt)
    if(NOT pic OR NOT qt)
      continue()
    endif()
    set(host tarn_pch_${code}_${visibility})
    if(t IN_LIST tests AND GTest_FOUND)
      set(host tarn_pch_test)
    endif()
    if(NOT TARGET ${host})
      # The host compiles one empty unit with the build's global flags and the set's own.
      set(host_source ${CMAKE_BINARY_DIR}/tarn_pch_host.cpp)
      if(NOT EXISTS ${host_source})
        file(WRITE ${host_source} "int main() { return 0; }\n")
      endif()
      if(code STREQUAL "exe")
        add_executable(${host} EXCLUDE_FROM_ALL ${host_source})
      else()
        add_library(${host} STATIC EXCLUDE_FROM_ALL ${host_source})
      endif()
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
      if(visibility STREQUAL "hidden")
        set_target_properties(${host} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                 VISIBILITY_INLINES_HIDDEN ON)
      endif()
      target_include_directories(${host} SYSTEM PRIVATE ${qt_includes})
      target_compile_options(${host} PRIVATE ${qt_options})
      # Linked only (no usage requirements, hence none of the module macros). Qt's headers read
      # QT_NO_DEBUG, which its users get outside Debug builds: the copy must be made with it too.
      target_link_libraries(${host} PRIVATE $<LINK_ONLY:Qt6::Core>)
      target_compile_definitions(${host} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
      set(headers ${TARN_PCH_HEADERS})
      # The test programs all parse GoogleTest too, with its macros.
      if(host STREQUAL "tarn_pch_test")
        list(APPEND headers <gtest/gtest.h>)
        target_link_libraries(${host} PRIVATE GTest::gtest)
      endif()
      target_precompile_headers(${host} PRIVATE ${headers})
    endif()
    # Without the precompiled copy (ccache's preprocessor, an invalid copy) the headers are
    # read as text, so every target can find Qt's.
    target_include_directories(${t} SYSTEM PRIVATE ${qt_includes})
    target_compile_options(${t} PRIVATE ${qt_options})
    target_precompile_headers(${t} REUSE_FROM ${host})
  endforeach()
endfunction()
