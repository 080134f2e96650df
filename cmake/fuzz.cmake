# Fuzz build (the fuzz preset, clang): one libFuzzer program per
# fuzz/<target>_fuzz.cpp, taken from the folder, linked against the
# Windows-free code as the native tests are, so a source split or added
# there needs nothing here.
#
# Each target also is a test entry, fuzz_<target>, that runs the program
# once over its seed corpus (fuzz/corpus/<target>/, and for the BMP reader
# the BMP suite kept beside the repository): a fuzzer that stops building
# or an input that once found a fault fails the tests. scripts/fuzz.sh runs
# the campaigns, from the seed folders listed in seeds/<target>.txt.
file(GLOB FENWISP_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
set(FENWISP_FUZZ_SEEDS_bmp_reader
  ${CMAKE_SOURCE_DIR}/../shared/bmpsuite/g ${CMAKE_SOURCE_DIR}/../shared/bmpsuite/b)

foreach(source ${FENWISP_FUZZ_SOURCES})
  get_filename_component(program ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" target ${program})
  add_executable(${program} ${source})
  target_link_libraries(${program} PRIVATE fenwisp_core)
  target_link_options(${program} PRIVATE -fsanitize=fuzzer)

  # A seed folder that is missing fails the entry (libFuzzer stops at a
  # folder it cannot read): the BMP suite is always beside the project.
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target} ${FENWISP_FUZZ_SEEDS_${target}})
  foreach(dir ${FENWISP_FUZZ_SEEDS_${target}})
    if(NOT IS_DIRECTORY ${dir})
      message(WARNING "${dir} not found: fuzz_${target} will fail")
    endif()
  endforeach()
  string(REPLACE ";" "\n" seed_lines "${seeds}")
  file(WRITE ${CMAKE_BINARY_DIR}/seeds/${target}.txt "${seed_lines}\n")

  # -runs=0: every seed once, no new inputs; nothing is written to the
  # seed folders (the BMP suite's has no write permission in CI).
  add_test(NAME fuzz_${target}
           COMMAND ${program} -runs=0 -timeout=20 -artifact_prefix=${CMAKE_BINARY_DIR}/${target}- ${seeds})
endforeach()
