#include "foreground/tied_photo_rules.h"

#include <algorithm>
#include <cstddef>

#include "core/ascii_case.h"

namespace fenwisp {

namespace {

// Ordered by the folded bytes, and by the bytes themselves among names
// that differ only in case, so the order is total.
bool NameBefore(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(FoldAsciiCase(a[i]));
    const auto y = static_cast<unsigned char>(FoldAsciiCase(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

TiedPhotoVerdict DecideTiedPhoto(const TiedPhotoFacts& facts) {
  TiedPhotoVerdict verdict;
  if (facts.tied) {
    switch (facts.front) {
      case FrontKind::kItsProgram:
        verdict.tie_hides = false;
        break;
      case FrontKind::kAnotherProgram:
      case FrontKind::kDesktop:
        verdict.tie_hides = true;
        break;
      case FrontKind::kNothing:
      case FrontKind::kFenwisp:
        verdict.tie_hides = facts.tie_hid;
        break;
    }
  }
  verdict.hidden = !facts.shown_by_hand && (verdict.tie_hides || facts.full_screen);
  return verdict;
}

bool SameProgramName(std::string_view a, std::string_view b) { return EqualIgnoringAsciiCase(a, b); }

std::vector<std::string> ProgramMenuNames(const std::vector<std::string>& running, const std::string& tied) {
  std::vector<std::string> names;
  const auto add = [&names](const std::string& name) {
    if (name.empty()) return;
    const bool listed =
        std::any_of(names.begin(), names.end(), [&name](const std::string& n) { return SameProgramName(n, name); });
    if (!listed) names.push_back(name);
  };
  // The tied name as it was listed: it stands for its program whatever
  // case the running one's file has now.
  add(tied);
  for (const std::string& name : running) add(name);
  std::stable_sort(names.begin(), names.end(), NameBefore);
  return names;
}

}  // namespace fenwisp
