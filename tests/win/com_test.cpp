// COM on the window thread: entered once at the first need, never by what
// start-up does, given back exactly once at exit, and a thread that was in
// an apartment already keeps it.
//
// Each case runs on a new thread that stands for the window thread: the test
// thread itself has windows, and Wine's (like Windows') input method support
// may already have put a thread with windows in an apartment.
#include "win/com.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "win/shell.h"
#include "test_support.h"

namespace fenwisp {
namespace {

enum class Apartment { kNone, kSingleThreaded, kMultithreaded };

// The calling thread's own apartment. A thread that never entered one but
// lives in a process with a multithreaded apartment is in none itself.
Apartment ThreadApartment() {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  if (FAILED(CoGetApartmentType(&type, &qualifier))) return Apartment::kNone;
  if (qualifier == APTTYPEQUALIFIER_IMPLICIT_MTA) return Apartment::kNone;
  if (type == APTTYPE_STA || type == APTTYPE_MAINSTA) return Apartment::kSingleThreaded;
  if (type == APTTYPE_MTA) return Apartment::kMultithreaded;
  return Apartment::kNone;
}

// Runs `body` on a new thread as the window thread, and gives back whatever
// COM it left entered, as the program does at exit.
void OnNewWindowThread(const std::function<void()>& body) {
  ReleaseCom();  // whatever an earlier test on another thread left
  std::thread([&] {
    ASSERT_EQ(ThreadApartment(), Apartment::kNone);
    body();
    ReleaseCom();
  }).join();
}

TEST(Com, EnteredOnceAsASingleThreadedApartmentAndLeftOnce) {
  OnNewWindowThread([] {
    EXPECT_TRUE(EnsureCom());
    EXPECT_TRUE(EnsureCom());
    EXPECT_EQ(ThreadApartment(), Apartment::kSingleThreaded);
    // One release leaves the thread as it was: the second call entered nothing.
    ReleaseCom();
    EXPECT_EQ(ThreadApartment(), Apartment::kNone);
    ReleaseCom();  // nothing left to give back
    EXPECT_EQ(ThreadApartment(), Apartment::kNone);
  });
}

TEST(Com, EnteredByTheShellServicesThatNeedItOnly) {
  test::TempDir folder;
  const std::string photo = folder.File("photo.bmp");
  test::WriteFile(photo, "fenwisp");
  const std::string link = folder.File("photo.lnk");
  ASSERT_TRUE(test::MakeShortcut(link, photo));
  const std::string item = folder.File("opened.fwcomtest");
  test::WriteFile(item, "fenwisp");
  test::OpenRecorder recorder(".fwcomtest", folder);

  const struct {
    const char* what;
    std::function<void()> run;
    bool enters;
  } cases[] = {
      {"following a shortcut", [&] { EXPECT_EQ(ResolveShortcut(link), photo); }, true},
      {"a path that is no shortcut", [&] { EXPECT_EQ(ResolveShortcut(photo), photo); }, false},
      {"a small shell icon", [&] { EXPECT_TRUE(GetSmallShellIcon(photo)); }, true},
      {"opening an item", [&] { OpenItem(item); }, true},
      {"reading a version", [&] { ReadVersionValue(photo, "\\"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnNewWindowThread([&] {
      c.run();
      EXPECT_EQ(ThreadApartment(), c.enters ? Apartment::kSingleThreaded : Apartment::kNone);
      ReleaseCom();
      EXPECT_EQ(ThreadApartment(), Apartment::kNone) << "left at exit";
    });
  }
  EXPECT_NE(recorder.WaitRecorded().find(item), std::string::npos);
}

TEST(Com, AThreadAlreadyInAnApartmentKeepsIt) {
  const struct {
    DWORD model;
    Apartment apartment;
  } cases[] = {
      {COINIT_APARTMENTTHREADED, Apartment::kSingleThreaded},
      {COINIT_MULTITHREADED, Apartment::kMultithreaded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    OnNewWindowThread([&] {
      ASSERT_EQ(CoInitializeEx(nullptr, c.model), S_OK);
      EXPECT_TRUE(EnsureCom());
      EXPECT_EQ(ThreadApartment(), c.apartment);
      ReleaseCom();
      EXPECT_EQ(ThreadApartment(), c.apartment) << "the thread's own entry is not given back";
      CoUninitialize();
      EXPECT_EQ(ThreadApartment(), Apartment::kNone) << "nor is one given back twice";
    });
  }
}

}  // namespace
}  // namespace fenwisp
