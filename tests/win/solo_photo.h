// A photo with a program of its own, made with it: the program's first
// photo, whose creation runs the program's start-up steps, and which ends
// the program when its window goes. The program goes after the photo.
#pragma once

#include <memory>
#include <string>

#include "photo_window/main_form.h"
#include "program/program.h"

namespace fenwisp::test {

class ProgramHolder {
 protected:
  explicit ProgramHolder(std::string program_path) : program_(std::make_unique<TProgram>(std::move(program_path))) {}
  std::unique_ptr<TProgram> program_;
};

class SoloPhoto : private ProgramHolder, public TMainForm {
 public:
  explicit SoloPhoto(std::string program_path)
      : ProgramHolder(std::move(program_path)), TMainForm(*program_) {}
  TProgram& Program() { return *program_; }
};

}  // namespace fenwisp::test
