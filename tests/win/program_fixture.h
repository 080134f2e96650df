// A program with real photos in a folder of its own, started as the entry
// starts it (but for the About box and the command line) and ended as the
// program ends, every photo saved: the fixture of the tests of several
// photos.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/ini_text.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "test_support.h"
#include "win/application.h"

namespace fenwisp::test {

class ProgramFixture : public ::testing::Test {
 protected:
  void TearDown() override { Stop(); }

  void Start() {
    program_ = std::make_unique<TProgram>(dir_.File("Fenwisp.exe"), instance_);
    first_ = std::make_unique<TMainForm>(*program_);
    first_->Create(App().Handle());
    test::AsWindowMessage([this] { program_->ShowSavedPhotos(); });
  }
  // The program's default photo and two more pictures to add, each of its
  // own size and colour.
  void WritePictures() {
    WriteFile(dir_.File("Fenwisp.bmp"), MakeBmp24(30, 20, [](int, int) { return 0x102030u; }));
    WriteFile(dir_.File("b.bmp"), MakeBmp24(40, 30, [](int, int) { return 0x405060u; }));
    WriteFile(dir_.File("c.bmp"), MakeBmp24(50, 40, [](int, int) { return 0x708090u; }));
  }
  void Stop() {
    if (first_) first_->Destroy();
    first_.reset();
    program_.reset();
  }

  TMainForm& PhotoAt(std::size_t index) {
    TMainForm* photo = program_->Photo(index);
    if (!photo) throw std::runtime_error("photo " + std::to_string(index) + " not shown");
    return *photo;
  }
  std::string File(const std::string& name) const { return dir_.File(name); }
  std::string Ini() const { return ReadFile(dir_.File("Fenwisp.ini")); }
  std::optional<std::string> IniValue(const std::string& section, const std::string& key) const {
    return IniText(SplitIniLines(Ini())).Value(section, key);
  }
  bool IniHasSection(const std::string& section) const {
    return IniText(SplitIniLines(Ini())).HasSection(section);
  }
  // A command of a photo's menu, as choosing it runs it.
  static void Choose(MenuItem& item) {
    if (item.auto_check) item.checked = !item.checked;
    item.on_click(item);
  }

  TempDir dir_;
  SingleInstance* instance_ = nullptr;
  std::unique_ptr<TProgram> program_;
  std::unique_ptr<TMainForm> first_;
};

}  // namespace fenwisp::test
