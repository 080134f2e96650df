// Path texts in UTF-8 (where a folder ends, in UTF-16 too). No Windows
// here. Every byte of a character beyond ASCII is 0x80 or above in UTF-8,
// so "\", ":" and "." are always characters of their own: a byte-wise
// search finds them and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace fenwisp {

// A path's folder and its file name, by one rule. The folder ends at the
// last "\" or "/" (which belongs to neither part); the name is what
// follows it, or, in a path with neither, what follows a drive's colon
// ("C:photo.bmp"), or the whole path:
//   "C:\pics\a.bmp"      folder "C:\pics"      name "a.bmp"
//   "C:\a.bmp"           folder "C:"           name "a.bmp"  ("\a.bmp" goes after it)
//   "\\srv\share\a.bmp"  folder "\\srv\share"  name "a.bmp"
//   "C:/pics/"           folder "C:/pics"      name ""
//   "C:a.bmp", "a.bmp"   no folder             name "a.bmp"
// A colon anywhere else (a stream's "a.txt:s") is part of a name.
//
// Where the folder ends: the position of its last "\" or "/", or npos
// when the path has no folder. For a UTF-16 path too.
std::size_t FolderEnd(std::string_view path);
std::size_t FolderEnd(std::wstring_view path);

// Where the file name starts.
std::size_t FileNameStart(std::string_view path);

// The folder, empty when the path has none.
std::string ExtractFileDir(std::string_view path);

// The file name.
std::string ExtractFileName(std::string_view path);

// The extension of the file name, from its last "." on, or empty.
std::string ExtractFileExt(std::string_view path);

// Whether two paths name the same file as Windows reads their texts: "\"
// and "/" alike, ASCII letters without regard to case (other characters
// as they are), and a delimiter at the end aside ("C:\Pics\" and
// "c:/pics"), except the one that makes a root ("C:\" is not "C:", the
// current folder of drive C). Short names, links and "." or ".." steps are
// the system's to resolve (win/single_instance.h's NormalisedPath, for a
// file that is there).
bool SamePath(std::string_view a, std::string_view b);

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
// any other path as it is. The folder is matched as SamePath compares
// paths.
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
