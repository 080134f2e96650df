/*
 * Gives a new picture a PNG file of its own, under a temporary name until the picture is whole.
 * PastedFile settles the time, folder and temporary path when built; PngFileWriter, made from it,
 * starts the encoder at row 0 and passes the rows on. The order is rows, CheckStarted, Finish,
 * then Keep, so that the stream is released before the file is moved.
 */
#include "picture/pasted_file.h"

#include "core/error.h"
#include "core/error_text.h"
#include "core/path_text.h"
#include "core/picture_limits.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kWriteError[] = "%s に書き込めません";

// Names past this many pictures in one second are not tried.
constexpr int kMaxPastedNumber = 1000;

PasteTime Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace

void ThrowWriteError(const std::string& path) { throw Error(FormatMessageText(kWriteError, path)); }

PastedFile::PastedFile(const std::string& program_path) : time_(Now()) {
  const std::string beside = ExtractFileDir(program_path);
  folder_ = (beside.empty() ? std::string(".") : beside) + "\\" + kPastedFolder;
  const std::wstring folder = Wide(folder_);
  made_folder_ = CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
  if (!made_folder_) {
    // Creation also fails when the folder is already there, which is fine; a plain file of that
    // name, or nothing at all, raises.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ThrowWriteError(folder_);
    }
  }
  temporary_ = folder_ + "\\" + PastedFileName(time_, 1) + ".new";
}

PastedFile::~PastedFile() {
  if (kept_) return;
  // Once kept, temporary_ holds the final path, so after Unkeep this deletes the kept file.
  DeleteFileW(Wide(temporary_).c_str());
  if (made_folder_) RemoveDirectoryW(Wide(folder_).c_str());  // fails while anything is in it
}

std::string PastedFile::Keep() {
  for (int number = 1; number <= kMaxPastedNumber; ++number) {
    const std::string path = folder_ + "\\" + PastedFileName(time_, number);
    // With no replace flag, a taken name fails the move: if numbers 1 and 2 exist, number 3 is
    // tried.
    if (MoveFileExW(Wide(temporary_).c_str(), Wide(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
      kept_ = true;
      temporary_ = path;
      return path;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  ThrowWriteError(folder_);
}

bool PngFileWriter::Start(int top, int width, int height, bool alpha) {
  // Later bands reuse the status of the first, so the rows must begin at 0.
  if (top == 0) started_ = encoder_.Start(target_.Open(), width, height, alpha);
  return started_ == png::Status::kOk;
}

bool PngFileWriter::Rows(const std::uint32_t* rows, int top, int count, int width, int height, bool alpha) {
  if (!Start(top, width, height, alpha)) return false;
  write_failed_ = !encoder_.Write(rows, count);
  return !write_failed_;
}

bool PngFileWriter::RgbRow(const std::uint8_t* row, int top, int width, int height) {
  if (!Start(top, width, height, false)) return false;
  write_failed_ = !encoder_.WriteRgb(row);
  return !write_failed_;
}

void PngFileWriter::CheckStarted() const {
  if (started_ == png::Status::kNoImagingComponent) throw Error(kNoImagingComponent);
  if (started_ == png::Status::kWriteFailed || write_failed_) ThrowWriteError(folder_);
}

void PngFileWriter::Finish() {
  // Close runs only if the encoder finished, which has let go of the stream by then.
  if (encoder_.Finish() != png::Status::kOk || !target_.Close()) ThrowWriteError(folder_);
}

}  // namespace fenwisp
