// The program object: its start and end, its photos (made, added, pasted,
// captured, opened from outside, closed), the current photo, and its own
// window with the hot keys and what later starts hand over. What the
// photos tell it is in program/photo_events.cpp, the settings file's load
// and save in program/program_settings.cpp.
#include "program/program.h"

#include <algorithm>

#include "core/error.h"
#include "core/handed_paths.h"
#include "core/path_text.h"
#include "photo_window/main_form.h"
#include "picture/bitmap.h"
#include "picture/pasted_file.h"
#include "win/application.h"
#include "win/shell.h"
#include "win/single_instance.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kUnreadablePhotos[] = "次の写真は開けません:";
constexpr char kUnreadablePhotosLater[] = "ファイルが戻れば次の起動で表示されます";

}  // namespace

std::vector<std::string> OpenedOnCommandLine() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> paths;
  if (!args) return paths;
  for (int i = 1; i < count; ++i) {
    // Taken from the caller's current folder, which the running copy that
    // may open them does not share.
    const std::wstring given = args[i];
    std::wstring full = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
      const DWORD n = GetFullPathNameW(given.c_str(), size, buffer, nullptr);
      return n >= size ? size : n;
    });
    paths.push_back(Utf8(full.empty() ? given : full));
  }
  LocalFree(args);
  return paths;
}

TProgram::TProgram(std::string program_path, SingleInstance* instance)
    : program_path_(std::move(program_path)),
      instance_(instance),
      settings_(program_path_),
      startup_(program_path_),
      about_(program_path_),
      foreground_([this] { return WatchedPhotos(); },
                  [this] { return window_.Handle() && PostMessageW(window_.Handle(), kMsgCheckFullScreen, 0, 0); }),
      capture_(program_path_, [this](PastedFile& pasted, const CaptureRect& place) { Captured(pasted, place); }) {
  tray_.on_toggle = [this] { ToggleAllPhotos(); };
  temp_menu_.on_changed = [this] { ArrangeMenus(); };
  foreground_.on_option_changed = [this] {
    WatchForeground();
    CheckFullScreen();
    SaveSettings();
  };
  exit_.caption = "終了(&X)";
  exit_.on_click = [this](MenuItem&) { Exit(); };
  menu_items_.images = &temp_menu_.Icons();
  menu_items_.capture = &capture_.item;
  menu_items_.hide = &tray_.MnuHide;
  menu_items_.startup = &startup_.item;
  menu_items_.hide_full_screen = &foreground_.item;
  menu_items_.about = &about_.MnuAbout;
  menu_items_.exit = &exit_;
}

// Photos are freed before the items and the icon their menus point at. A
// program not ended yet ends by its window's end, whose window procedure
// shows an error of the end's save.
TProgram::~TProgram() {
  window_.DestroyUnlessGoing();
  EndQuietly();
  photos_.clear();
  closed_.clear();
}

// Without a window the program never had a photo: nothing of it reached
// the screen, nor can its end.
void TProgram::EndQuietly() noexcept {
  try {
    End();
  } catch (...) {
  }
}

void TProgram::Start(const std::vector<std::string>& opened) {
  starting_ = true;
  auto first = MakeFirstPhoto();
  try {
    first->Create(App().Handle());
    // The icon was asked for as the photo's window was made; the photo is
    // on screen by the time the shell answers.
    tray_.FinishShow();
  } catch (...) {
    // Not made, or no icon: the program does not run, and there is
    // nothing of it to save.
    ended_ = true;
    tray_.Remove();
    first->Destroy();
    photos_.clear();
    current_ = nullptr;
    // Nor does anything reach it any more: no hot key, no later start.
    window_.DestroyUnlessGoing();
    throw;
  }
  photos_.front().owned = std::move(first);
  // The About box, hidden until it is asked for, is made once the saved
  // photos are on screen, before any box about them.
  const std::string unreadable = ShowReadablePhotos();
  about_.MakeBox();
  Steps steps;
  steps.Run([&] { TellUnreadable(unreadable); });
  steps.Run([&] { OpenPhotos(opened); });
  starting_ = false;
  // The saved photos came up over whatever is in front; a tied one stays
  // up only if its program is there.
  WatchForeground();
  CheckFullScreen();
  steps.Run([this] { OpenHandedPaths(); });
  steps.Raise();
}

void TProgram::End() {
  if (ended_) return;
  ended_ = true;
  capture_.Cancel();
  foreground_.Stop();
  tray_.Remove();
  Steps steps;
  steps.Run([this] { SaveSettings(); });
  for (PhotoEntry& photo : photos_) {
    if (photo.owned) photo.owned->Destroy();
  }
  window_.DestroyUnlessGoing();
  steps.Raise();
}

std::size_t TProgram::ShownPhotoCount() const {
  return static_cast<std::size_t>(
      std::count_if(photos_.begin(), photos_.end(), [](const PhotoEntry& p) { return p.window != nullptr; }));
}

std::size_t TProgram::IndexOf(const TMainForm& photo) const {
  for (std::size_t i = 0; i < photos_.size(); ++i) {
    if (photos_[i].window == &photo) return i;
  }
  return photos_.size();
}

TMainForm* TProgram::FirstPhotoShown() const {
  for (const PhotoEntry& photo : photos_) {
    if (photo.window && photo.window->Handle()) return photo.window;
  }
  return nullptr;
}

// The hot keys and later starts reach the program's own window, which is
// there for the program's whole life, whichever photos come and go.
void TProgram::MakeWindow() {
  window_.Create(kProgramWindowClass, App().Handle());
  // Another program may hold the hot key: then it simply does nothing.
  RegisterHotKey(window_.Handle(), kHotKeyId, MOD_CONTROL | MOD_ALT, VK_RETURN);
  capture_.SetWindow(window_.Handle());
  if (instance_) instance_->Publish(window_.Handle());
}

void TProgram::SetCurrentPhoto(TMainForm& photo) {
  current_ = &photo;
  tray_.SetPhoto(photo.PumPopupMenu, photo.Handle());
}

// Before the first photo's start-up steps, whose error boxes may wait for
// the user: a later start finds the program from now on.
void TProgram::PhotoWindowMade(TMainForm& photo) {
  if (!photos_.empty()) return;
  PhotoEntry first;
  first.window = &photo;
  photos_.push_back(std::move(first));
  MakeWindow();
  SetCurrentPhoto(photo);
  tray_.StartShow(window_.Handle(), photo.Handle());
}

// The settings and the first photo's picture are read before its window is
// made, so that the window is made at its place and size, not moved and
// sized once made (each a round trip to the window manager); its start-up
// steps then take what was read. A picture that does not read here is read
// again by its step, whose error box says why.
std::unique_ptr<TMainForm> TProgram::MakeFirstPhoto() {
  read_at_start_ = settings_.Read();
  const PhotoSettings& values = read_at_start_->photos.front().values;
  first_picture_.emplace();
  first_picture_->path = values.file_name;
  try {
    first_picture_->picture.LoadFromFile(FullPath(values.file_name));
  } catch (...) {
    first_picture_.reset();
  }
  return std::make_unique<TMainForm>(*this, TMainForm::First{}, values,
                                     first_picture_ ? &first_picture_->picture : nullptr);
}

// A settings file that cannot be written must not keep a readable photo
// from showing.
void TProgram::StartWith(TMainForm& first) {
  started_with_ = true;
  Steps steps;
  steps.Run([this] { LoadSettings(); });
  steps.Run([this] { startup_.FollowMove(); });
  steps.Run([this, &first] {
    std::optional<ReadPicture> read = std::move(first_picture_);
    first_picture_.reset();
    if (read && read->path == first.PhotoFileName) {
      first.LoadPhoto(first.PhotoFileName, read->picture);
    } else {
      first.LoadPhoto(first.PhotoFileName);
    }
  });
  steps.Run([this] { temp_menu_.Build(); });
  steps.Raise();
}

// A shown photo's window going while the program runs (the first photo,
// made on its own, destroyed by its maker; the owner window gone) ends the
// program. A photo the program let go of is no longer among its photos.
void TProgram::PhotoDestroyed(TMainForm& photo) {
  if (IndexOf(photo) < photos_.size()) End();
}

std::unique_ptr<TMainForm> TProgram::MakePhoto(const PhotoSettings& settings) {
  auto photo = std::make_unique<TMainForm>(*this, settings);
  photo->Create(App().Handle());
  return photo;
}

void TProgram::ShowSavedPhotos() { TellUnreadable(ShowReadablePhotos()); }

// Each picture is read before its window is made, so that the window is
// made at its place, its size and its key; one that cannot be read makes
// no window. The photos come up in front without taking the focus, which
// the last one shown then takes: as it would have had each taken it in
// turn, and sooner.
std::string TProgram::ShowReadablePhotos() {
  std::string unreadable;
  TMainForm* last_shown = nullptr;
  for (std::size_t index = 1; index < photos_.size(); ++index) {
    if (photos_[index].window) continue;
    const PhotoSettings& settings = photos_[index].saved.values;
    const auto cannot_read = [&] { unreadable += "\n" + FullPath(settings.file_name); };
    Bitmap picture;
    try {
      picture.LoadFromFile(FullPath(settings.file_name));
    } catch (...) {
      cannot_read();
      continue;  // its section stays
    }
    auto photo = std::make_unique<TMainForm>(*this, settings, &picture);
    photo->Create(App().Handle());
    try {
      photo->LoadPhoto(photo->PhotoFileName, picture);
    } catch (...) {
      cannot_read();
      continue;  // its window goes with it; its section stays
    }
    photos_[index].window = photo.get();
    photos_[index].owned = std::move(photo);
    photos_[index].saved.kept.reset();
    // A tied photo waits for the first look at the window in front.
    if (photos_[index].window->ShowWith().empty()) {
      photos_[index].window->ShowOnTopInactive();
      last_shown = photos_[index].window;
    } else {
      photos_[index].give_way.held_back = true;
    }
  }
  if (last_shown) last_shown->ShowOnTop(false);
  // Each photo's click-through was set before it was among the photos.
  if (photos_.size() > 1) ClickThroughChanged();
  return unreadable;
}

void TProgram::TellUnreadable(const std::string& unreadable) {
  if (!unreadable.empty()) throw Error(kUnreadablePhotos + unreadable + "\n" + kUnreadablePhotosLater);
}

TMainForm& TProgram::AddPhoto(const std::string& path, const TMainForm* beside, Bitmap* picture) {
  PhotoSettings settings;
  settings.file_name = path;
  std::unique_ptr<TMainForm> photo = MakePhoto(settings);
  // A file that does not load takes its window with it. The new photo
  // lands on the monitor of the photo it is added beside, whose monitors
  // it shares.
  const bool placed_beside = beside && beside->Handle();
  if (placed_beside) photo->SetMonitorSource(beside->MonitorSource());
  photo->LoadNewPhoto(path, placed_beside ? beside->PhotoRect() : photo->PhotoRect(), picture);
  // A window of no size could never be reached to be closed again.
  if (photo->Photo.Empty()) throw Error(FormatMessageText(kOpenError, FullPath(path)));
  if (placed_beside) {
    const ScreenRect now = photo->PhotoRect();
    photo->MoveTo(AddedPhotoPlace(beside->PhotoRect(), now.right - now.left, now.bottom - now.top,
                                  beside->Monitors(), PhotoCorners()));
  }
  return TakeNewPhoto(std::move(photo));
}

// A file that does not load takes its window with it.
TMainForm& TProgram::AddPhotoInPlace(const PhotoSettings& settings) {
  std::unique_ptr<TMainForm> photo = MakePhoto(settings);
  photo->LoadPhoto(settings.file_name);
  if (photo->Photo.Empty()) throw Error(FormatMessageText(kOpenError, FullPath(settings.file_name)));
  return TakeNewPhoto(std::move(photo));
}

TMainForm& TProgram::TakeNewPhoto(std::unique_ptr<TMainForm> photo) {
  PhotoEntry added;
  added.window = photo.get();
  photos_.push_back(std::move(added));
  photos_.back().owned = std::move(photo);
  TMainForm& made = *photos_.back().window;
  SetCurrentPhoto(made);
  ShowPhotos(true);
  SaveSettings();
  return made;
}

void TProgram::OpenPhotos(const std::vector<std::string>& paths, const TMainForm* beside) {
  if (!beside) beside = current_;
  if (paths.size() == 1) {
    AddPhoto(paths.front(), beside);
    return;
  }
  std::vector<FailedFile> failed;
  for (const std::string& path : paths) {
    try {
      beside = &AddPhoto(path, beside);
    } catch (...) {
      failed.push_back({path, Application::ExceptionMessage()});
    }
  }
  if (!failed.empty()) throw Error(FailedFilesText(kUnreadablePhotos, failed));
}

// The top-left corners of the photo windows shown: a new photo is not put
// exactly over one of them.
std::vector<ScreenPoint> TProgram::PhotoCorners() const {
  std::vector<ScreenPoint> corners;
  for (const PhotoEntry& photo : photos_) {
    if (photo.window && photo.window->Handle()) corners.push_back({photo.window->Left(), photo.window->Top()});
  }
  return corners;
}

// The photo goes from the list first, so the end of its window is not
// taken for the program's end; its object is freed once the message that
// closed it (its own menu's command) is over.
void TProgram::ClosePhoto(TMainForm& photo) {
  const std::size_t index = IndexOf(photo);
  if (index == photos_.size() || ShownPhotoCount() < 2) return;
  std::unique_ptr<TMainForm> owned = std::move(photos_[index].owned);
  photos_.erase(photos_.begin() + static_cast<std::ptrdiff_t>(index));
  if (current_ == &photo) SetCurrentPhoto(*FirstPhotoShown());
  photo.Destroy();
  if (owned) {
    closed_.push_back(std::move(owned));
    PostMessageW(window_.Handle(), kMsgFreeClosedPhotos, 0, 0);
  }
  ClickThroughChanged();
  WatchForeground();
  SaveSettings();
}

void TProgram::FreeClosedPhotos() { closed_.clear(); }

bool TProgram::ReceiveHandedPaths(const COPYDATASTRUCT& data) {
  if (data.dwData != kHandedPathsTag || !data.lpData) return false;
  const auto paths = ReadHandedPaths(std::string_view(static_cast<const char*>(data.lpData), data.cbData));
  if (!paths) return false;
  handed_paths_.insert(handed_paths_.end(), paths->begin(), paths->end());
  PostMessageW(window_.Handle(), kMsgOpenHandedPaths, 0, 0);
  return true;
}

// While the program is still starting, the paths wait for its end.
void TProgram::OpenHandedPaths() {
  if (starting_ || handed_paths_.empty()) return;
  const std::vector<std::string> paths = std::move(handed_paths_);
  handed_paths_.clear();
  BringForward();
  OpenPhotos(paths);
}

void TProgram::AddPastedPhoto(TMainForm& beside, PastedFile& pasted, Bitmap* picture) {
  AddPastedFile(pasted, [&](const std::string& name) { AddPhoto(name, &beside, picture); });
}

// A picture that does not show leaves nothing behind.
void TProgram::AddPastedFile(PastedFile& pasted, const std::function<void(const std::string& name)>& add) {
  const std::string path = pasted.Keep();
  const std::size_t photos = PhotoCount();
  try {
    add(RelativeToProgram(program_path_, path));
  } catch (...) {
    if (PhotoCount() == photos) pasted.Unkeep();
    throw;
  }
}


// A screen has no background colour to key: the photo starts with the
// see-through option off, at 100 %, exactly where the part stood.
void TProgram::Captured(PastedFile& pasted, const CaptureRect& place) {
  AddPastedFile(pasted, [&](const std::string& name) {
    PhotoSettings settings;
    settings.file_name = name;
    settings.left = place.left;
    settings.top = place.top;
    settings.transparent = false;
    AddPhotoInPlace(settings);
  });
}

}  // namespace fenwisp
