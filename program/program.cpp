// The program object: its start and end, its photos (made, added, opened
// from outside, closed), the current photo, its own window with the hot
// keys and what later starts hand over, and the menu every photo shares.
#include "program/program.h"

#include <algorithm>

#include "about/about_dialog.h"
#include "capture/capture.h"
#include "core/error.h"
#include "core/handed_paths.h"
#include "core/path_text.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "picture/bitmap.h"
#include "win/application.h"
#include "win/single_instance.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

constexpr char kUnreadablePhotos[] = "次の写真は開けません:";
constexpr char kUnreadablePhotosLater[] = "ファイルが戻れば次の起動で表示されます";

// Each start-up step runs even when an earlier one failed, and every
// failure gets its own error box, in order.
template <class Step>
void RunStep(Step&& step) {
  try {
    step();
  } catch (...) {
    App().HandleException();
  }
}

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
    : program_path_(std::move(program_path)), instance_(instance), capture_(std::make_unique<ScreenCapture>()) {
  MnuCapture.on_click = [this](MenuItem&) { MnuCaptureClick(); };
  CaptionCaptureItem();
  MnuHide.caption = kCaptionHide;
  MnuHide.on_click = [this](MenuItem&) { MnuHideClick(); };
  MnuStartup.caption = "スタートアップに登録(&S)";
  MnuStartup.auto_check = true;
  MnuStartup.on_click = [this](MenuItem&) { MnuStartupClick(); };
  MnuHideFullScreen.caption = "全画面では隠す(&F)";
  MnuHideFullScreen.auto_check = true;
  MnuHideFullScreen.on_click = [this](MenuItem&) { MnuHideFullScreenClick(); };
  MnuAbout.caption = "Fenwispについて(&A)";
  MnuHomePage.caption = "ホームページ(&H)";
  MnuHomePage.on_click = [this](MenuItem&) { MnuHomePageClick(); };
  V1.caption = "バージョン情報(&V)";
  V1.on_click = [this](MenuItem&) { V1Click(); };
  MnuAbout.items = {&MnuHomePage, &V1};
  MnuExit.caption = "終了(&X)";
  MnuExit.on_click = [this](MenuItem&) { MnuExitClick(); };
  TrayIcon.on_click = [this](int clicks) { TrayIconClicks(clicks); };
  TrayIcon.on_close = [this] { MnuExitClick(); };
}

// Photos are freed before the items and the icon their menus point at.
TProgram::~TProgram() {
  End();
  photos_.clear();
  closed_.clear();
}

void TProgram::Start(const std::vector<std::string>& opened) {
  starting_ = true;
  auto first = std::make_unique<TMainForm>(*this);
  try {
    first->Create(App().Handle());
  } catch (...) {
    // Not made (no icon, say): the program does not run, and there is
    // nothing of it to save.
    first->Destroy();
    photos_.clear();
    current_ = nullptr;
    ended_ = true;
    // Nor does anything reach it any more: no hot key, no later start.
    window_.DestroyUnlessGoing();
    throw;
  }
  photos_.front().owned = std::move(first);
  // The About box, hidden until it is asked for, is made once the saved
  // photos are on screen, before any box about them.
  const std::string unreadable = ShowReadablePhotos();
  AboutBox = App().CreateForm<TAboutDialog>(program_path_);
  TellUnreadable(unreadable);
  OpenPhotos(opened);
  starting_ = false;
  // The saved photos came up over whatever is in front; a tied one stays
  // up only if its program is there.
  WatchForeground();
  CheckFullScreen();
  OpenHandedPaths();
}

void TProgram::End() {
  if (ended_) return;
  ended_ = true;
  capture_->Cancel();
  foreground_hook_.Reset();
  foreground_window_hook_.Reset();
  TrayIcon.Remove();
  RunStep([this] { SaveSettings(); });
  for (PhotoEntry& photo : photos_) {
    if (photo.owned) photo.owned->Destroy();
  }
  window_.DestroyUnlessGoing();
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
  capture_key_registered_ = false;
  RegisterCaptureKey();
  if (instance_) instance_->Publish(window_.Handle());
}

void TProgram::SetCurrentPhoto(TMainForm& photo) {
  current_ = &photo;
  TrayIcon.menu = &photo.PumPopupMenu;
  TrayIcon.SetForm(photo.Handle());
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
  TrayIcon.Create(photo.Handle(), ProgramIcon(), kApplicationTitle);
}

// A settings file that cannot be written must not keep a readable photo
// from showing.
void TProgram::StartWith(TMainForm& first) {
  RunStep([this] { LoadSettings(); });
  RunStep([this] { FollowMovedStartupEntry(); });
  RunStep([&first] { first.LoadPhoto(first.PhotoFileName); });
  RunStep([this] { BuildTempMenu(); });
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
    const PhotoSettings& settings = photos_[index].settings;
    const auto cannot_read = [&] { unreadable += "\n" + BesideProgram(settings.file_name); };
    Bitmap picture;
    try {
      picture.LoadFromFile(BesideProgram(settings.file_name));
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
    // A tied photo waits for the first look at the window in front.
    if (photos_[index].window->ShowWith().empty()) {
      photos_[index].window->ShowOnTopInactive();
      last_shown = photos_[index].window;
    } else {
      photos_[index].held_back = true;
    }
  }
  if (last_shown) last_shown->ShowOnTop(false);
  // Each photo's click-through was set before it was among the photos.
  if (photos_.size() > 1) ClickThroughChanged();
  return unreadable;
}

void TProgram::TellUnreadable(const std::string& unreadable) {
  if (!unreadable.empty()) {
    App().ShowException(kUnreadablePhotos + unreadable + "\n" + kUnreadablePhotosLater);
  }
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
  if (photo->Photo.Empty()) throw Error(FormatMessageText(kOpenError, BesideProgram(path)));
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
  if (photo->Photo.Empty()) throw Error(FormatMessageText(kOpenError, BesideProgram(settings.file_name)));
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
    RunStep([&] { AddPhoto(paths.front(), beside); });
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
  if (!failed.empty()) App().ShowException(FailedFilesText(kUnreadablePhotos, failed));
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

void TProgram::ClickThroughChanged() {
  const bool any = std::any_of(photos_.begin(), photos_.end(), [](const PhotoEntry& p) {
    return p.window && p.window->ClickThrough();
  });
  TrayIcon.SetHint(any ? kHintClickThrough : kApplicationTitle);
}

// The temp menu entries on top, then the photo's own items with the
// program's among them.
void TProgram::ArrangeMenu(TMainForm& photo) {
  std::vector<MenuItem*>& items = photo.PumPopupMenu.Items();
  items.clear();
  for (const auto& item : temp_menu_items_) items.push_back(item.get());
  items.insert(items.end(), {&photo.MnuChangePhoto, &photo.MnuAddPhoto, &photo.MnuPaste, &photo.MnuCopy,
                             &MnuCapture, &photo.MnuClosePhoto, &photo.MnuPhotoList, &photo.MnuHideOthers,
                             &photo.MnuTransparent, &MnuHide, &photo.MnuOpacity, &photo.MnuScale,
                             &photo.MnuTurn, &photo.MnuClickThrough, &MnuStartup, &MnuHideFullScreen,
                             &photo.MnuBackOnScreen, &photo.MnuLock, &photo.MnuShowWith, &photo.MnuBar03,
                             &MnuAbout, &photo.MnuBar01, &MnuExit});
  photo.ShowAnimationItem();
}

void TProgram::FreeRetiredItems() {
  if (!PopupMenu::AnyOpen()) retired_items_.clear();
}

}  // namespace fenwisp
