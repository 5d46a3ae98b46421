#pragma once
// Whether a whole file is valid UTF-8.

namespace pgn_text {

// Reads the open file `fd` from its start with pread (the caller's read
// position is left alone). False on invalid UTF-8 or a read error.
bool isUtf8File(int fd);

}  // namespace pgn_text
