// A fixture for the tests of what follows the window in front (giving way
// to full-screen programs, tied photos): a program with its first photo
// from a settings file the test writes, every hook it sets gone with it,
// and windows brought to the front as Windows reports it.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "photo_window/main_form.h"
#include "program/program.h"
#include "test_support.h"

namespace fenwisp::test {

// Brings a window to the front, with the event Windows reports for that;
// Wine 8 reports none, so the test reports it as Windows would.
void BringToFront(HWND window);

class ForegroundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program started with this settings file, its first photo shown.
  void Start(const std::string& ini);
  std::string Ini() const { return ReadFile(dir_.File("Fenwisp.ini")); }
  // Runs the messages until the photo is shown or hidden as asked, or five
  // seconds have passed; whether it is.
  bool WaitVisible(bool visible);

  TempDir dir_;
  std::size_t hooks_before_ = 0;
  std::unique_ptr<TProgram> program_;
  std::unique_ptr<TMainForm> first_;
};

}  // namespace fenwisp::test
