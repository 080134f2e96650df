# 32-bit Windows: the product, build/win32/Fenwisp.exe.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(FENWISP_MINGW_TRIPLET i686-w64-mingw32)
set(FENWISP_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
