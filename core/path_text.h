// Path texts in UTF-8. No Windows here. Every byte of a character beyond
// ASCII is 0x80 or above in UTF-8, so "\", ":" and "." are always
// characters of their own: a byte-wise search finds them and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace fenwisp {

// Position of the last character of the text that is one of the
// delimiters, or npos.
std::size_t LastDelimiter(std::string_view text, std::string_view delimiters);

// The part after the last "\" or ":".
std::string ExtractFileName(std::string_view path);

// The extension of the file-name part, from its last "." on, or empty.
std::string ExtractFileExt(std::string_view path);

// The text with ASCII letters lower-cased and every other byte as it is.
// Enough to compare extensions such as ".lnk".
std::string AsciiLower(std::string text);

// The extension with ASCII letters lower-cased: what a file's kind is
// compared by (".LNK" and ".lnk" alike).
std::string LowerFileExt(std::string_view path);

// The path with its extension replaced (or, without one, added):
// "C:\Tools\desk.exe" and ".ini" give "C:\Tools\desk.ini".
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// A path the program keeps (in its settings file) as the program means it,
// whatever the current folder is: Windows starts a program at log-on in
// the system folder. `program_path` is the running program's full path.
//  - A relative path ("photo.bmp", "..\pics\photo.bmp", "../pics/a.bmp")
//    is taken from the program's folder; a path rooted without a drive
//    ("\pics\a.bmp") from the program's drive or share; a drive-relative
//    one on the program's drive ("C:pics\a.bmp") from its folder too.
//    "." and ".." steps are then taken out (never above the root), and
//    "/" becomes "\".
//  - Absolute paths ("C:\...", "\\server\share\...", "\\?\...")
//    come back as they are, as does the empty path (the caller's default
//    applies) and a drive-relative path on another drive, which only the
//    system can resolve.
std::string ResolveBesideProgram(std::string_view program_path, std::string_view path);

// How the settings file names a file the program made beside itself: a
// full path inside the program's folder (or a folder below it) relative to
// that folder ("Pasted\a.png"), so the folder can move with its files;
// any other path as it is. Letters compare without case, as Windows
// compares ASCII names.
std::string RelativeToProgram(std::string_view program_path, std::string_view path);

// The path as the shell takes it to open the file it names, when the path
// holds a "%": a file URL, in which "%" and "#" are escaped ("%25", "%23"),
// "\" becomes "/" and every other character stays ("C:\a b\%PATH%.txt"
// gives "file:///C:/a b/%25PATH%25.txt", "\\srv\s\%x%" gives
// "file://srv/s/%25x%25"). Wine's shell expands environment variables in a
// path it opens (an existing "%PATH%.txt" becomes a list of folders, which
// names no file), but turns a file URL into its path without expanding
// anything. Any other path, and anything that is not a drive or share path
// (an address, a "\\?\" path), comes back as it is.
std::string ShellOpenText(std::string_view path);

}  // namespace fenwisp
