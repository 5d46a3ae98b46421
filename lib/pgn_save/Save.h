#pragma once
// One game written into a PGN file with every other byte of it kept: in the
// place of the game's old text, or at its end. The file is replaced whole
// through a temporary file beside it, put on disk and renamed over it
// (system/OutputFile.h), so that a crash leaves it as it was or as it is
// meant to be; it keeps its permissions and owner, and a symbolic link is
// written through to the file it names. A file with several names (hard
// links) is written in place instead, since a rename would part it from the
// others; the whole new text is on disk beside it first.
// A compressed file is refused: its games are not where its bytes are.

#include "lib/system/File.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pgn_save {

struct SaveResult {
    std::string error;            // empty when saved
    bool changedUnderUs = false;  // the file is not the one read: nothing written
    std::int64_t shift = 0;       // how far the games after the replaced one moved (bytes)
    sys::FileIdentity identity;   // the file's identity after the save
};

// Replaces bytes [offset, offset+length) of `path` (a game's place as a scan
// reports it: from its first tag line to the next game) by `utf8Game` in the
// file's encoding and line ends (FileLayout.h). What followed the old game's
// text, its blank lines up to the next game, stays as it was. Nothing is
// written, and changedUnderUs is set, unless the file's identity is
// `expected` and the bytes at the place are `originalBytes`; the identity is
// checked again after the copy, before the file is replaced.
SaveResult replaceGame(const std::string& path, const sys::FileIdentity& expected, std::uint64_t offset,
                       std::uint64_t length, std::string_view originalBytes, std::string_view utf8Game);

// Adds `utf8Game` at the end of `path`, in the file's layout, after a blank
// line when the file does not end with one; creates the file (UTF-8, LF)
// when it is missing.
SaveResult appendGame(const std::string& path, std::string_view utf8Game);

}  // namespace pgn_save
