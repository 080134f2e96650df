# Cross-compiling for Windows with Debian's MinGW-w64 (posix threads, which
# GoogleTest's std::mutex needs). Included by the per-architecture toolchain
# files, which set FENWISP_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${FENWISP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FENWISP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FENWISP_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FENWISP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Static runtime: the exe needs no MinGW DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the Windows test programs under Wine through
# scripts/wine-test.sh (cmake/windows.cmake), each in a prefix of its own.
