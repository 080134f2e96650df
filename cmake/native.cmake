# Native build: unit tests of the Windows-free code (core/ and the
# features' rules), one file per behaviour, taken from the folder.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB FENWISP_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
add_executable(unit_tests ${FENWISP_NATIVE_TESTS})
target_link_libraries(unit_tests PRIVATE fenwisp_core GTest::gtest_main)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 30)
# GoogleTest's header is most of each test file's compile time: compiled
# once, with the standard headers most files include.
target_precompile_headers(unit_tests PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstring> <string> <vector>)
# ... and the files compiled six to a unit, for what they all instantiate
# from it.
set_target_properties(unit_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)

# The resampling tests again on the plain path, the one built where the
# compiler may not use SSE2: the same results are asked of both.
file(GLOB FENWISP_RESAMPLE_SOURCES ${CMAKE_SOURCE_DIR}/core/resample*.cpp)
add_executable(resample_plain_tests tests/native/resample_test.cpp ${FENWISP_RESAMPLE_SOURCES})
target_compile_definitions(resample_plain_tests PRIVATE FENWISP_PLAIN_RESAMPLE=1)
target_include_directories(resample_plain_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(resample_plain_tests PRIVATE GTest::gtest_main)
gtest_discover_tests(resample_plain_tests TEST_PREFIX plain. DISCOVERY_TIMEOUT 30)
# ... and on SSE2 alone, the path of a processor without SSSE3, whatever
# this one runs.
add_executable(resample_sse2_tests tests/native/resample_test.cpp ${FENWISP_RESAMPLE_SOURCES})
target_compile_definitions(resample_sse2_tests PRIVATE FENWISP_SSE2_RESAMPLE=1)
target_include_directories(resample_sse2_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(resample_sse2_tests PRIVATE GTest::gtest_main)
gtest_discover_tests(resample_sse2_tests TEST_PREFIX sse2. DISCOVERY_TIMEOUT 30)

# Every include runs downward (scripts/check_includes.py): the tree is
# checked, and so is the check, on small trees of its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME IncludeCheck COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/scripts/check_includes_test.py)

# BMP reader tests read the BMP suite kept beside the repository (never copied
# into it) and its reference PNGs through Debian's stb_image (libstb-dev).
target_compile_definitions(unit_tests PRIVATE
  FENWISP_BMPSUITE_DIR="${CMAKE_SOURCE_DIR}/../shared/bmpsuite")
find_path(FENWISP_STB_INCLUDE_DIR stb/stb_image.h)
if(FENWISP_STB_INCLUDE_DIR)
  target_include_directories(unit_tests PRIVATE ${FENWISP_STB_INCLUDE_DIR})
  target_compile_definitions(unit_tests PRIVATE FENWISP_HAVE_STB=1)
  target_link_libraries(unit_tests PRIVATE m)
else()
  message(WARNING "stb/stb_image.h (libstb-dev) not found: BMP suite pictures are decoded but not compared")
endif()

# Benchmarks, built only when asked for (the `benches` target, as
# scripts/bench.sh does), not by the tests' build.
add_custom_target(benches)

# BMP reader benchmark against stb_image and memcpy, when Debian's
# libbenchmark-dev is installed: build/native/bmp_reader_bench
find_package(benchmark QUIET)
if(benchmark_FOUND AND FENWISP_STB_INCLUDE_DIR)
  add_executable(bmp_reader_bench EXCLUDE_FROM_ALL bench/bmp_reader_bench.cpp tests/native/bmp_file_writer.cpp)
  add_dependencies(benches bmp_reader_bench)
  target_include_directories(bmp_reader_bench PRIVATE ${FENWISP_STB_INCLUDE_DIR})
  target_link_libraries(bmp_reader_bench PRIVATE fenwisp_core benchmark::benchmark m)
endif()

# Resampling benchmark against stb_image_resize and memcpy (Pillow's figures
# are passed in by scripts/bench.sh): build/native/resample_bench
if(FENWISP_STB_INCLUDE_DIR)
  add_executable(resample_bench EXCLUDE_FROM_ALL bench/resample_bench.cpp)
  add_dependencies(benches resample_bench)
  target_include_directories(resample_bench PRIVATE ${FENWISP_STB_INCLUDE_DIR})
  target_link_libraries(resample_bench PRIVATE fenwisp_core m)
endif()
