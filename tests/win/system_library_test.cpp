// The loader for the DLLs used after start-up: a clear error when the DLL or
// the function is missing (every time, never a call through a null
// pointer), and DLLs taken from the system folder only.
#include "win/system_library.h"

#include <lzexpand.h>

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"

namespace fenwisp {
namespace {

TEST(SystemLibrary, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
  // fwplanted.dll lies beside the tests: the ordinary search finds it.
  const HMODULE planted = LoadLibraryA("fwplanted.dll");
  ASSERT_NE(planted, nullptr);
  FreeLibrary(planted);

  const struct {
    const char* library;
    const char* function;
    std::string message;
  } cases[] = {
      {"fenwisp-none.dll", "VerQueryValueA", "システムの fenwisp-none.dll を読み込めません"},
      {"version.dll", "FenwispNoSuchFunction", "version.dll に FenwispNoSuchFunction が見つかりません"},
      // Not from the program's folder: only the system folder counts.
      {"fwplanted.dll", "VerQueryValueA", "システムの fwplanted.dll を読み込めません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    SystemLibrary library{c.library};
    SystemFunction<decltype(::VerQueryValueA)> function{library, c.function};
    for (int call = 0; call < 2; ++call) {  // the second call fails the same way
      SCOPED_TRACE(call);
      void* value = nullptr;
      UINT length = 0;
      try {
        function(nullptr, "\\", &value, &length);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
  }
}

TEST(SystemLibrary, LoadsAtTheFirstCallAndCallsThrough) {
  // A DLL nothing else in the tests loads.
  ASSERT_EQ(GetModuleHandleA("lz32.dll"), nullptr);
  SystemLibrary library{"lz32.dll"};
  SystemFunction<decltype(::LZClose)> close{library, "LZClose"};
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(GetModuleHandleA("lz32.dll"), nullptr);
  close(-1);  // no such handle: does nothing
  EXPECT_TRUE(library.Loaded());
  EXPECT_NE(GetModuleHandleA("lz32.dll"), nullptr);
}

// For a function the program can do without: null, never an error, when
// the DLL or the function is missing; the function itself when it is there.
TEST(SystemLibrary, FindGivesNullForAMissingOptionalFunction) {
  SystemLibrary missing_library{"fenwisp-none.dll"};
  SystemFunction<decltype(::VerQueryValueA)> in_missing_library{missing_library, "VerQueryValueA"};
  EXPECT_EQ(in_missing_library.Find(), nullptr);
  EXPECT_EQ(in_missing_library.Find(), nullptr);

  SystemLibrary library{"version.dll"};
  SystemFunction<decltype(::VerQueryValueA)> missing_function{library, "FenwispNoSuchFunction"};
  EXPECT_EQ(missing_function.Find(), nullptr);

  SystemFunction<decltype(::VerQueryValueA)> present{library, "VerQueryValueA"};
  EXPECT_EQ(reinterpret_cast<void*>(present.Find()),
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("version.dll"), "VerQueryValueA")));
}

}  // namespace
}  // namespace fenwisp
