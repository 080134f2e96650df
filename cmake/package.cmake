# The release archive, as a Windows user gets the program:
#   cmake --build --preset win32 --target release_archive  (or package)
# makes build/win32/Fenwisp-<version>-win32.zip (and -win64 from the win64
# preset) holding Fenwisp.exe, the sample photo Fenwisp.bmp and Readme.txt,
# all at the top of the archive: unpack anywhere and run.

# The read-me is kept in UTF-8 in the repository; the archive has it in
# Shift-JIS with CRLF line ends, as Notepad on a Japanese system reads it.
# The version in its first line is the project's.
find_program(FENWISP_ICONV iconv REQUIRED)
set(FENWISP_README_UTF8 ${CMAKE_BINARY_DIR}/package/Readme.utf8.txt)
set(FENWISP_README ${CMAKE_BINARY_DIR}/package/Readme.txt)
configure_file(package/Readme.txt ${FENWISP_README_UTF8} @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${FENWISP_README}
  COMMAND ${FENWISP_ICONV} -f UTF-8 -t CP932 -o ${FENWISP_README} ${FENWISP_README_UTF8}
  DEPENDS ${FENWISP_README_UTF8}
  COMMENT "Read-me in Shift-JIS"
  VERBATIM)
add_custom_target(readme ALL DEPENDS ${FENWISP_README})

install(TARGETS Fenwisp RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/assets/Fenwisp.bmp ${FENWISP_README} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Fenwisp)
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Kept apart: include(CPack) leaves CPACK_PACKAGE_FILE_NAME holding the
# source package's name.
set(FENWISP_ARCHIVE_NAME Fenwisp-${PROJECT_VERSION}-${FENWISP_WINE_ARCH})
set(CPACK_PACKAGE_FILE_NAME ${FENWISP_ARCHIVE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Only the program's own files: the tests and tools install nothing.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Fenwisp;ALL;/")
include(CPack)

# The archive itself, made again only when what it holds changed: built with
# everything else (and alone by `--target release_archive`).
set(FENWISP_ARCHIVE ${CMAKE_BINARY_DIR}/${FENWISP_ARCHIVE_NAME}.zip)
add_custom_command(OUTPUT ${FENWISP_ARCHIVE}
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  DEPENDS Fenwisp ${FENWISP_README} ${CMAKE_SOURCE_DIR}/assets/Fenwisp.bmp
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Release archive ${FENWISP_ARCHIVE_NAME}.zip"
  VERBATIM)
add_custom_target(release_archive ALL DEPENDS ${FENWISP_ARCHIVE})
