# Shared build rules. Every target of the system goes through one of these functions,
# so visibility, sanitizers and test environment are set in one place.

if(TARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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

# A GoogleTest executable registered with CTest. GUI tests get a QApplication on the
# offscreen platform from testing/gtest_main_gui.cpp.
function(tarn_test target)
  if(NOT TARN_TESTS OR TARN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  tarn_static_defaults(${target})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE tarn_gtest_main_gui tarn_screens)
    set_property(GLOBAL APPEND PROPERTY TARN_GUI_TESTS ${target})
  else()
    target_link_libraries(${target} PRIVATE tarn_gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen")
  list(APPEND env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=1")
  list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1")
  # A safety net for a hung suite, not a figure of speed: sanitized suites side by side on a
  # loaded machine take several times their quiet time.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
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

# Google Benchmark target (TARN_BENCH only; never part of the test run).
function(tarn_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
