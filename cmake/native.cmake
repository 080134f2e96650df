# Native build: unit tests of the platform-free code.
find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(unit_tests
  tests/native/error_text_test.cpp
  tests/native/path_text_test.cpp
  tests/native/setting_rules_test.cpp
  tests/native/temp_menu_list_test.cpp
)
target_link_libraries(unit_tests PRIVATE fenwisp_core GTest::gtest_main)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 30)
