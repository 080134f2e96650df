// One running copy per settings file, against the system's own named
// objects. A mutex belongs to a thread, and the thread that holds one takes
// it again at will: each later start here runs on a thread of its own, as a
// later start would run in a process of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "test_support.h"
#include "win/single_instance.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

using test::TempDir;

// Runs `start` on a thread of its own while this thread answers the
// messages sent or posted to its windows.
template <class F>
void OnAnotherThread(F start) {
  std::atomic<bool> done{false};
  std::thread thread([&] {
    start();
    done = true;
  });
  while (!done) {
    test::PumpMessages();
    Sleep(5);
  }
  thread.join();
  test::PumpMessages();  // what it posted last
}

// A later start with the settings file at `settings`, on another thread:
// whether it runs, and how long it took to decide.
struct LaterStart {
  bool runs = true;
  DWORD took = 0;
};
LaterStart StartAgain(const std::string& settings, DWORD wait_ms = 1500) {
  LaterStart later;
  OnAnotherThread([&] {
    const DWORD start = GetTickCount();
    later.runs = SingleInstance(settings).Claim(wait_ms);
    later.took = GetTickCount() - start;
  });
  return later;
}

// A window that counts the requests to come forward.
class RequestCounter {
 public:
  RequestCounter() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FenwispRequestCounter";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              wc.hInstance, nullptr);
    count_ = 0;
  }
  ~RequestCounter() { DestroyWindow(window_); }
  HWND window() const { return window_; }
  static int count() { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == BringForwardMessage()) {
      ++count_;
      return 0;
    }
    return DefWindowProcW(w, message, wparam, lparam);
  }
  HWND window_;
  static int count_;
};
int RequestCounter::count_ = 0;

TEST(SingleInstance, ASecondStartAsksTheFirstCopysWindowAndDoesNotRun) {
  TempDir dir;
  SingleInstance first(dir.File("Fenwisp.ini"));
  ASSERT_TRUE(first.Claim());
  RequestCounter counter;
  first.Publish(counter.window());

  EXPECT_FALSE(StartAgain(dir.File("FENWISP.INI")).runs);
  EXPECT_EQ(RequestCounter::count(), 1);

  // Another settings file (a copy in another folder) runs alongside.
  EXPECT_TRUE(StartAgain(dir.File("other\\Fenwisp.ini")).runs);
  EXPECT_EQ(RequestCounter::count(), 1);
}

TEST(SingleInstance, ACopyStillStartingIsWaitedForAWhileAndNotRunBeside) {
  TempDir dir;
  SingleInstance first(dir.File("Fenwisp.ini"));
  ASSERT_TRUE(first.Claim());  // no window published yet
  const LaterStart later = StartAgain(dir.File("Fenwisp.ini"), 300);
  EXPECT_FALSE(later.runs);
  EXPECT_GE(later.took, 250u);
}

TEST(SingleInstance, AWindowOfAnotherProcessIsNeverAsked) {
  // The published window must be the running copy's own: a window handle
  // that belongs to someone else (here: none of this process's windows is
  // published, the desktop's is) is not sent the request.
  TempDir dir;
  SingleInstance first(dir.File("Fenwisp.ini"));
  ASSERT_TRUE(first.Claim());
  first.Publish(GetDesktopWindow());
  const LaterStart later = StartAgain(dir.File("Fenwisp.ini"), 300);
  EXPECT_FALSE(later.runs);        // the holder is alive: still not run beside it
  EXPECT_GE(later.took, 250u);     // but no window was asked: it waited for one
}

TEST(SingleInstance, ACopyThatEndedWithoutLettingGoDoesNotBlockTheNextStart) {
  TempDir dir;
  // Claimed on a thread that then ends without releasing anything, as a
  // copy that crashed: the system marks the mutex abandoned.
  std::unique_ptr<SingleInstance> crashed;
  std::thread([&] {
    crashed = std::make_unique<SingleInstance>(dir.File("Fenwisp.ini"));
    ASSERT_TRUE(crashed->Claim());
    crashed->Publish(nullptr);
  }).join();
  EXPECT_TRUE(StartAgain(dir.File("Fenwisp.ini")).runs);
}

TEST(NormalisedPath, OneFileHoweverItIsSpelled) {
  // A folder whose name is beyond the code page: Café, a Greek capital
  // (compared without case, as the file system does), an emoji outside the
  // BMP.
  TempDir dir("Café Σ 😀");
  const std::string folder = dir.File("Long Folder Name");
  ASSERT_TRUE(test::MakeFolder(folder));
  const std::string file = folder + "\\Fenwisp.ini";
  const std::string want = NormalisedPath(file);
  const std::wstring short_folder = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
    const DWORD n = GetShortPathNameW(Wide(folder).c_str(), buffer, size);
    return n >= size ? size : n;
  });
  ASSERT_FALSE(short_folder.empty());
  std::string lower_case = dir.Path();
  const std::size_t sigma = lower_case.find("Σ");
  ASSERT_NE(sigma, std::string::npos);
  lower_case.replace(sigma, std::string("Σ").size(), "σ");
  for (const std::string& same : {dir.File("long folder name\\FENWISP.INI"),
                                  lower_case + "\\Long Folder Name\\fenwisp.ini",
                                  dir.File("Long Folder Name\\..\\Long Folder Name\\Fenwisp.ini"),
                                  dir.File("Long Folder Name/./Fenwisp.ini"),
                                  Utf8(short_folder) + "\\Fenwisp.ini"}) {
    SCOPED_TRACE(same);
    EXPECT_EQ(NormalisedPath(same), want);
  }
  for (const std::string& other : {dir.File("Fenwisp.ini"), dir.File("Long Folder Name\\Fenwisp2.ini"),
                                   dir.File("Long Folder Name\\Fenwisp.ini.bak")}) {
    SCOPED_TRACE(other);
    EXPECT_NE(NormalisedPath(other), want);
  }
  // The key is UTF-8 text of the path, so a name beyond the code page
  // names its own objects.
  EXPECT_NE(want.find("😀"), std::string::npos) << want;
}

}  // namespace
}  // namespace fenwisp
