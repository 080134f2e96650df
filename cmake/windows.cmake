# Windows build: the program, its Windows-side tests and the end-to-end tests.

# Only the libraries every target here may import from. CMake's default list
# adds ole32, oleaut32, comdlg32 and winspool to every link, which would let a
# direct call bind one of the DLLs loaded at first use back into start-up;
# now such a call fails to link.
set(CMAKE_C_STANDARD_LIBRARIES "-lkernel32 -luser32 -lgdi32 -lshell32 -ladvapi32")
set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_C_STANDARD_LIBRARIES}")

# Everything of the program but the entry, so tests can link it: the Win32
# layer (win/), picture reading (picture/) and the feature folders, taken from
# the folders. The features' own *_rules.cpp are in fenwisp_core already.
file(GLOB FENWISP_WIN_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/win/*.cpp
  ${CMAKE_SOURCE_DIR}/picture/*.cpp
  ${CMAKE_SOURCE_DIR}/about/*.cpp
  ${CMAKE_SOURCE_DIR}/capture/*.cpp
  ${CMAKE_SOURCE_DIR}/foreground/*.cpp
  ${CMAKE_SOURCE_DIR}/startup/*.cpp
  ${CMAKE_SOURCE_DIR}/photo_window/*.cpp
  ${CMAKE_SOURCE_DIR}/program/*.cpp
  ${CMAKE_SOURCE_DIR}/settings/*.cpp
  ${CMAKE_SOURCE_DIR}/temp_menu/*.cpp
  ${CMAKE_SOURCE_DIR}/tray/*.cpp)
list(FILTER FENWISP_WIN_SOURCES EXCLUDE REGEX "_rules\\.cpp$")
add_library(fenwisp_win STATIC ${FENWISP_WIN_SOURCES})
# comdlg32, ole32 and version are not linked: they are loaded at first use
# (win/system_library.h), so start-up does not load them. Nor is
# windowscodecs: the imaging component is reached through COM at the first
# picture that needs it. uuid only holds interface and class identifiers.
target_link_libraries(fenwisp_win PUBLIC fenwisp_core gdi32 user32 shell32 uuid)
# The Unicode forms are the only ones: a call written without its "W"
# still gets it.
target_compile_definitions(fenwisp_win PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX STRICT UNICODE _UNICODE)
# Every file here starts with the same system headers, which take most of
# its compile time: they are compiled once, for the library and for the
# test program.
set(FENWISP_COMMON_HEADERS <windows.h> <algorithm> <functional> <memory> <string> <vector>)
target_precompile_headers(fenwisp_win PRIVATE ${FENWISP_COMMON_HEADERS})

# The version texts for the resource script, from the one place it is set.
configure_file(app/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
# The manifest names the build's own processor architecture.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(FENWISP_MANIFEST_ARCH x86)
else()
  set(FENWISP_MANIFEST_ARCH amd64)
endif()
configure_file(app/fenwisp.manifest.in ${CMAKE_BINARY_DIR}/generated/fenwisp.manifest @ONLY)
target_include_directories(fenwisp_win PUBLIC ${CMAKE_BINARY_DIR}/generated)

add_executable(Fenwisp WIN32 app/main.cpp app/fenwisp.rc)
target_include_directories(Fenwisp PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(Fenwisp PRIVATE fenwisp_win)
set_target_properties(Fenwisp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The release exe carries no symbols or debug information (the static C++
# runtime brings about 800 KB of it): a smaller file to ship and to load.
target_link_options(Fenwisp PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
set_source_files_properties(app/fenwisp.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/app/fenwisp.ico;${CMAKE_BINARY_DIR}/generated/fenwisp.manifest;${CMAKE_BINARY_DIR}/generated/version.h")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

# The sample photo goes beside the exe as its default photo.
add_custom_command(TARGET Fenwisp POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/Fenwisp.bmp
          ${CMAKE_BINARY_DIR}/Fenwisp.bmp)

# GoogleTest from Debian's sources, cross-built.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One Windows-side test program of every tests/win/*.cpp but the helpers of
# other targets below.
file(GLOB FENWISP_WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
list(FILTER FENWISP_WIN_TEST_SOURCES EXCLUDE REGEX
  "/(version_stub|planted_dll|stack_alignment_test)\\.cpp$")
add_executable(win_tests ${FENWISP_WIN_TEST_SOURCES})
# Entering the program on a stack misaligned as 32-bit Windows may leave it
# means something only in the 32-bit build: a 64-bit stack is always aligned.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_sources(win_tests PRIVATE tests/win/stack_alignment_test.cpp)
endif()
# The tests make shortcuts with ole32 themselves.
target_link_libraries(win_tests PRIVATE fenwisp_win gtest_main ole32)
target_compile_definitions(win_tests PRIVATE
  FENWISP_BMPSUITE_DIR="${CMAKE_SOURCE_DIR}/../shared/bmpsuite")
target_precompile_headers(win_tests PRIVATE <gtest/gtest.h> ${FENWISP_COMMON_HEADERS})
# Compiled six files to a unit: each file alone spends most of its time on
# what every one of them instantiates from GoogleTest. A unit's files share
# one anonymous namespace: a file's helpers need names of their own.
set_target_properties(win_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
# Two tiny programs whose version information the version tests read: one
# with the Japanese "041103A4" string table, one with only an English one.
# They sit beside win_tests.exe, where the tests look for them.
foreach(variant ja en)
  add_executable(version_${variant} tests/win/version_stub.cpp tests/win/version_${variant}.rc)
endforeach()
# An empty DLL beside win_tests.exe, which the loader must not pick up.
add_library(fwplanted SHARED tests/win/planted_dll.cpp)
set_target_properties(fwplanted PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(fwplanted PRIVATE -static -static-libgcc)
# What the shell opens in the tests' file associations: it writes down the
# path it was given.
add_executable(open_recorder WIN32 tests/win/open_recorder.cpp)
target_link_libraries(open_recorder PRIVATE fenwisp_core)
target_include_directories(open_recorder PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(win_tests version_ja version_en fwplanted open_recorder Fenwisp)

# Every Wine test runs through scripts/wine-test.sh: an Xvfb display and a
# copy of the build's Wine prefix of its own, so ctest runs them side by side
# (ctest -j). The prefix they copy is made first, by the fixture test.
set(FENWISP_WINE_TEST ${CMAKE_SOURCE_DIR}/scripts/wine-test.sh ${FENWISP_WINE_ARCH})
set(FENWISP_WINE_ENV ${CMAKE_SOURCE_DIR}/scripts/wine-env.sh)
add_test(NAME wine_prefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${FENWISP_WINE_ARCH})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 600)
# What the end-to-end tests run. scripts/test.sh builds only these before it
# starts the Wine tests; the rest of the build (win_tests.exe and what sits
# beside it) is the first entry, which the Windows-side entries require, so
# it compiles while the end-to-end tests run. After a whole build it finds
# nothing to do.
add_custom_target(e2e_programs)
add_dependencies(e2e_programs Fenwisp fwprobe release_archive)
add_test(NAME build_win_tests COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR})
set_tests_properties(build_win_tests PROPERTIES FIXTURES_SETUP win_tests_built COST 1000 TIMEOUT 1800)

# One ctest entry per test file of win_tests, win_<file>, running the test
# suites of that file (the first names of its TEST, TEST_F, TEST_P and typed
# tests; a suite split over files runs with the first). One file's suites
# share a process, which pays Wine's start once. They run in Wine's own
# desktop window on their display (the --desktop of wine-test.sh): there,
# hiding a window is immediate, where on a bare X display Wine waits 2 s for
# a window manager that never answers. win_other_suites runs whatever those
# filters leave out, so no test is skipped for a name this reading missed.
set(FENWISP_WIN_SUITE_SOURCES ${FENWISP_WIN_TEST_SOURCES})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  list(APPEND FENWISP_WIN_SUITE_SOURCES ${CMAKE_SOURCE_DIR}/tests/win/stack_alignment_test.cpp)
endif()
set(suites_taken "")
set(covered "")
set(FENWISP_WIN_FILE_TESTS "")
foreach(source ${FENWISP_WIN_SUITE_SOURCES})
  file(STRINGS ${source} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*[A-Za-z0-9_]+")
  set(filter "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[A-Z_]+\\([ \t]*([A-Za-z0-9_]+).*" "\\1" suite "${line}")
    if(NOT suite IN_LIST suites_taken)
      list(APPEND suites_taken ${suite})
      string(APPEND filter "${suite}.*:${suite}/*:*/${suite}.*:")
    endif()
  endforeach()
  if(filter)
    get_filename_component(file_name ${source} NAME_WE)
    string(APPEND covered "${filter}")
    add_test(NAME win_${file_name}
      COMMAND ${FENWISP_WINE_TEST} win_${file_name} --desktop --
              ${FENWISP_WINE_ENV} $<TARGET_FILE:win_tests> --gtest_filter=${filter})
    list(APPEND FENWISP_WIN_FILE_TESTS win_${file_name})
  endif()
endforeach()
add_test(NAME win_other_suites
  COMMAND ${FENWISP_WINE_TEST} win_other_suites --desktop --
          ${FENWISP_WINE_ENV} $<TARGET_FILE:win_tests> --gtest_filter=-${covered})
set_tests_properties(${FENWISP_WIN_FILE_TESTS} win_other_suites PROPERTIES
  FIXTURES_REQUIRED "wine_prefix;win_tests_built" TIMEOUT 900)

# Probe used by the end-to-end tests: reads the program's windows in-process
# (through Win32, as any program of the session could) and prints them.
add_executable(fwprobe tests/e2e/probe.cpp)
target_link_libraries(fwprobe PRIVATE fenwisp_core user32 gdi32)
target_include_directories(fwprobe PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(fwprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The hook library fwprobe has the system load into Fenwisp's process.
add_library(fwprobehook SHARED tests/e2e/probe_hook.cpp)
set_target_properties(fwprobehook PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# --kill-at: the 32-bit export keeps its plain name (not ProbeGetMessage@12),
# the name fwprobe asks GetProcAddress for.
target_link_options(fwprobehook PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--kill-at)
add_dependencies(fwprobe fwprobehook)
# The same probe under two other names: two programs of their own to tie a
# photo to ("fwprobe front window").
add_custom_command(TARGET fwprobe POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/standins
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:fwprobe> ${CMAKE_BINARY_DIR}/standins/paint.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:fwprobe> ${CMAKE_BINARY_DIR}/standins/game.exe)

# End-to-end: the real Fenwisp.exe under Wine, driven with xdotool on a bare
# X display (no window manager, no Wine desktop: the tests look at X windows,
# their pixels and properties). One ctest entry per file, each on its own
# display and prefix.
file(GLOB FENWISP_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/test_*.py)
foreach(test_file ${FENWISP_E2E_TESTS})
  get_filename_component(test_name ${test_file} NAME_WE)
  add_test(NAME e2e_${test_name}
    COMMAND ${FENWISP_WINE_TEST} e2e_${test_name} -- /usr/bin/python3 -m unittest -v ${test_name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)
  # An end-to-end file takes about a minute, a Windows-side one seconds:
  # the long ones start first, so none is left running alone at the end
  # (ctest goes by the times it measured once it has them).
  set_tests_properties(e2e_${test_name} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 600 COST 60
    ENVIRONMENT "FENWISP_BUILD=${CMAKE_BINARY_DIR}")
endforeach()

# Benchmarks, run by hand (scripts/bench.sh, scripts/bench-start.sh), built
# only when asked for (the `benches` target), not by the tests' build.
add_custom_target(benches)
function(fenwisp_bench name)
  add_executable(${name} EXCLUDE_FROM_ALL ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(benches ${name})
endfunction()

# The photo window's whole load path against the system's own BMP loader.
fenwisp_bench(load_photo_bench bench/load_photo_bench.cpp bench/bench_support.cpp)
target_link_libraries(load_photo_bench PRIVATE fenwisp_win psapi)
# ... and for pictures that are not bitmaps, against the imaging component's
# own decode into memory.
fenwisp_bench(load_picture_bench bench/load_picture_bench.cpp bench/bench_support.cpp)
target_link_libraries(load_picture_bench PRIVATE fenwisp_win psapi)
# ... the cost of one frame of an animated GIF, composed and shown.
fenwisp_bench(animation_bench bench/animation_bench.cpp bench/bench_support.cpp tests/win/gif_files.cpp)
target_include_directories(animation_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(animation_bench PRIVATE fenwisp_win psapi)
# ... and the floor of its CPU time: a layered window handed a picture, or
# a part of it, from a 100 ms timer, and nothing else.
fenwisp_bench(bare_animation bench/bare_animation.cpp)
target_link_libraries(bare_animation PRIVATE user32 gdi32)
add_dependencies(animation_bench bare_animation)
# ... a wheel notch to the new picture on screen, for a 4000 x 3000 JPEG.
fenwisp_bench(zoom_bench bench/zoom_bench.cpp bench/bench_support.cpp)
target_link_libraries(zoom_bench PRIVATE fenwisp_win psapi)
# ... an 8000 x 6000 picture pasted from the clipboard: memory and time.
fenwisp_bench(paste_bench bench/paste_bench.cpp bench/bench_support.cpp)
target_link_libraries(paste_bench PRIVATE fenwisp_win psapi)
# ... a capture's start: the hot key to the frozen screen shown, and its
# memory, against a bare program that takes the screen and shows it.
fenwisp_bench(capture_bench bench/capture_bench.cpp bench/bench_support.cpp)
target_link_libraries(capture_bench PRIVATE fenwisp_win psapi)
fenwisp_bench(bare_capture bench/bare_capture.cpp)
target_link_libraries(bare_capture PRIVATE user32 gdi32 psapi)
add_dependencies(capture_bench bare_capture)
# ... and the floor for start-up: a program that only shows a colour-keyed
# popup and a notification-area icon, built with the same compiler and
# flags as Fenwisp.exe.
fenwisp_bench(bare_start WIN32 bench/bare_start.cpp)
target_link_libraries(bare_start PRIVATE user32 gdi32 shell32)
target_include_directories(bare_start PRIVATE ${CMAKE_SOURCE_DIR})
# ... and with many photos: a colour-keyed popup per picture, each read as
# Fenwisp reads it, and one icon.
fenwisp_bench(bare_photos WIN32 bench/bare_photos.cpp)
target_link_libraries(bare_photos PRIVATE fenwisp_win)
target_link_options(bare_photos PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)

include(cmake/package.cmake)
