#pragma once
// A tag's value as the user reads it: escapes undone, in UTF-8.

#include "PgnScan.h"

#include <string>
#include <string_view>

namespace pgnscan {

// `raw` is the text between the quotes, in the file's encoding. In a UTF-8
// file, bytes that are not valid UTF-8 are read as cp1252 (a file of mixed
// encodings keeps its letters).
void decodeValue(std::string_view raw, Encoding encoding, std::string& out);

}  // namespace pgnscan
