# 64-bit Windows: the same sources, for running under Wine on machines whose
# kernel cannot run 32-bit programs (and so no 32-bit Wine).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FENWISP_MINGW_TRIPLET x86_64-w64-mingw32)
set(FENWISP_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
