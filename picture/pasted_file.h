// A picture that becomes a photo of its own file (pasted from the
// clipboard, or a part of the screen captured): a PNG in the folder
// "Pasted" beside the program, named by the local time it was made.
#pragma once

#include <cstdint>
#include <string>

#include "core/pasted_name.h"
#include "picture/png_writer.h"

namespace fenwisp {

// Such a picture's file: written under a temporary name in the folder
// (made when needed), then moved to the first free name of its time, never
// over a file that is there. Removed unless kept; a folder made for it goes
// with it when nothing else is in it. A folder that cannot be made or
// written raises "<folder> に書き込めません".
class PastedFile {
 public:
  explicit PastedFile(const std::string& program_path);
  ~PastedFile();
  PastedFile(const PastedFile&) = delete;
  PastedFile& operator=(const PastedFile&) = delete;

  const std::string& Temporary() const { return temporary_; }
  const std::string& Folder() const { return folder_; }

  // The file's full path under its name.
  std::string Keep();
  // The kept file is not wanted after all (its photo did not show): it
  // goes as an unkept one does.
  void Unkeep() { kept_ = false; }

 private:
  PasteTime time_;
  std::string folder_;
  std::string temporary_;  // the kept file's path once kept
  bool kept_ = false;
  bool made_folder_ = false;
};

// Rows handed on to a PastedFile's PNG as they come; the encoder starts
// with the first band, once the picture's size is known. A failure to write
// names the folder, the place the user knows.
class PngFileWriter {
 public:
  explicit PngFileWriter(const PastedFile& pasted) : folder_(pasted.Folder()), target_(pasted.Temporary()) {}
  // Rows `top` .. `top + count - 1` of a width x height picture, packed as
  // png::Encoder::Write takes them. False once the writer fails.
  bool Rows(const std::uint32_t* rows, int top, int count, int width, int height, bool alpha);
  // Row `top` of a width x height picture without alpha, as
  // png::Encoder::WriteRgb takes it. False once the writer fails.
  bool RgbRow(const std::uint8_t* row, int top, int width, int height);
  // Raises the writer's own error, if it had one.
  void CheckStarted() const;
  // Ends the file once every row is in.
  void Finish();

 private:
  // The encoder started at the first row: false when it did not.
  bool Start(int top, int width, int height, bool alpha);

  std::string folder_;
  png::FileTarget target_;
  png::Encoder encoder_;  // released before the target's stream
  png::Status started_ = png::Status::kOk;
  bool write_failed_ = false;
};

// "<path> に書き込めません".
[[noreturn]] void ThrowWriteError(const std::string& path);

}  // namespace fenwisp
