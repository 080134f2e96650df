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
  ${CMAKE_SOURCE_DIR}/photo_window/*.cpp
  ${CMAKE_SOURCE_DIR}/settings/*.cpp
  ${CMAKE_SOURCE_DIR}/temp_menu/*.cpp)
list(FILTER FENWISP_WIN_SOURCES EXCLUDE REGEX "_rules\\.cpp$")
add_library(fenwisp_win STATIC ${FENWISP_WIN_SOURCES})
# comdlg32, ole32 and version are not linked: they are loaded at first use
# (win/system_library.h), so start-up does not load them. Nor is
# windowscodecs: the imaging component is reached through COM at the first
# picture that needs it. uuid only holds interface and class identifiers.
target_link_libraries(fenwisp_win PUBLIC fenwisp_core gdi32 user32 shell32 uuid)
target_compile_definitions(fenwisp_win PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX STRICT)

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

# One Windows-side test program; ctest runs it through Wine (the toolchain's
# emulator sets up the build's own prefix and the Japanese code page).
add_executable(win_tests
  tests/win/about_test.cpp
  tests/win/animation_test.cpp
  tests/win/application_test.cpp
  tests/win/dpi_test.cpp
  tests/win/gif_files.cpp
  tests/win/limits_test.cpp
  tests/win/menu_reader.cpp
  tests/win/menu_test.cpp
  tests/win/bitmap_test.cpp
  tests/win/com_test.cpp
  tests/win/picture_files.cpp
  tests/win/picture_test.cpp
  tests/win/see_through_test.cpp
  tests/win/settings_test.cpp
  tests/win/shell_test.cpp
  tests/win/system_library_test.cpp
  tests/win/temp_menu_test.cpp
  tests/win/test_support.cpp
  tests/win/version_test.cpp
)
# Entering the program on a stack misaligned as 32-bit Windows may leave it
# means something only in the 32-bit build: a 64-bit stack is always aligned.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_sources(win_tests PRIVATE tests/win/stack_alignment_test.cpp)
endif()
# The tests make shortcuts with ole32 themselves.
target_link_libraries(win_tests PRIVATE fenwisp_win gtest_main ole32)
target_compile_definitions(win_tests PRIVATE
  FENWISP_BMPSUITE_DIR="${CMAKE_SOURCE_DIR}/../shared/bmpsuite")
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
add_dependencies(win_tests version_ja version_en fwplanted Fenwisp)
add_test(NAME win_tests COMMAND win_tests)
set_tests_properties(win_tests PROPERTIES RUN_SERIAL TRUE TIMEOUT 1200)

# Probe used by the end-to-end tests: reads the program's windows in-process
# (through Win32, as any program of the session could) and prints them.
add_executable(fwprobe tests/e2e/probe.cpp)
target_link_libraries(fwprobe PRIVATE fenwisp_core user32 gdi32)
set_target_properties(fwprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# End-to-end: the real Fenwisp.exe under Wine on the X display, driven with
# xdotool. One ctest entry per file, run one at a time (one screen).
file(GLOB FENWISP_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/test_*.py)
foreach(test_file ${FENWISP_E2E_TESTS})
  get_filename_component(test_name ${test_file} NAME_WE)
  add_test(NAME e2e_${test_name}
    COMMAND /usr/bin/python3 -m unittest -v ${test_name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)
  set_tests_properties(e2e_${test_name} PROPERTIES RUN_SERIAL TRUE TIMEOUT 600
    ENVIRONMENT "FENWISP_BUILD=${CMAKE_BINARY_DIR};FENWISP_ARCH=${FENWISP_WINE_ARCH}")
endforeach()

# Benchmark, run by hand under Wine (scripts/bench.sh): the photo window's
# whole load path against the system's own BMP loader.
add_executable(load_photo_bench bench/load_photo_bench.cpp bench/bench_support.cpp)
target_link_libraries(load_photo_bench PRIVATE fenwisp_win psapi)
set_target_properties(load_photo_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# ... and for pictures that are not bitmaps, against the imaging component's
# own decode into memory.
add_executable(load_picture_bench bench/load_picture_bench.cpp bench/bench_support.cpp)
target_link_libraries(load_picture_bench PRIVATE fenwisp_win psapi)
set_target_properties(load_picture_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# ... and the cost of one frame of an animated GIF, composed and shown.
add_executable(animation_bench bench/animation_bench.cpp bench/bench_support.cpp tests/win/gif_files.cpp)
target_include_directories(animation_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(animation_bench PRIVATE fenwisp_win psapi)
set_target_properties(animation_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Benchmark, run by hand (scripts/bench-start.sh): the floor for start-up, a
# program that only shows a colour-keyed popup and a notification-area icon,
# built with the same compiler and flags as Fenwisp.exe.
add_executable(bare_start WIN32 bench/bare_start.cpp)
target_link_libraries(bare_start PRIVATE user32 gdi32 shell32)
set_target_properties(bare_start PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

include(cmake/package.cmake)
