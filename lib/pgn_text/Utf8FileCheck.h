#pragma once
// Whether a whole file is valid UTF-8.

#include "lib/system/File.h"

namespace pgn_text {

// Reads `file` from its start at offsets (the position its readSome() reads
// from is left alone). False on invalid UTF-8 or a read error.
bool isUtf8File(const sys::File& file);

}  // namespace pgn_text
