// The caption a temp menu entry shows for its path. No Windows here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/path_text.h"

namespace fenwisp {

// The file-name part of the path (what follows the last "\" or ":"). A
// shortcut (".lnk") or Internet shortcut (".url"), in any case, shows
// without its extension: "Tool.LNK" reads "Tool". Other names stay whole.
std::string TempMenuCaption(std::string_view path);

// The most characters a temp menu caption shows: a menu as wide as a
// 244-character name would fill the screen.
inline constexpr std::size_t kMaxCaptionCharacters = 60;

// A UTF-8 caption of at most `max_characters` characters: a longer one
// keeps its start and its end, "…" between them. The end is the last 20
// characters, or the whole extension when that is longer (up to 40; a
// longer "extension" is just text after a dot), so "report.docx" still
// reads as a document. A name that is only an extension (".foo...") has
// none. The start keeps at least one character, the end what room is left
// after it and the "…" (none at a limit of 2); at a limit of 1 the caption
// is "…" alone, at 0 empty.
//
// Characters are counted as a reader sees them and never cut: a code point
// with the marks that join it (combining accents, the kana voicing marks
// of a decomposed name, variation selectors, emoji skin tones and tags),
// code points joined by a zero-width joiner, and a pair of regional
// indicators (a flag) are one character each. A byte that is not UTF-8 is
// one character of its own.
std::string ShortenCaption(std::string_view caption,
                           std::size_t max_characters = kMaxCaptionCharacters);

// The caption as a menu shows it literally: each "&" doubled, since a
// single one marks the next letter as the item's key ("Tom & Jerry.txt"
// would show "Tom  Jerry.txt" with the J underlined).
std::string MenuLiteral(std::string_view caption);

// A photo's caption in the list of photos: the file-name part of its path
// (a ".lnk" keeps its extension: it is the picture's own name), shortened
// and shown literally as a temp menu entry's is.
std::string PhotoListCaption(std::string_view path);

}  // namespace fenwisp
