#pragma once
// The shared collection of real PGN files, as the tests read them.

#include "chess/Encoding.h"

#include <string>
#include <vector>

namespace chess::testing {

/// Every .pgn file of the shared sources folder, sorted by name.
std::vector<std::string> sourceFiles();
std::string readFile(const std::string& path);
/// UTF-8 when the bytes are valid UTF-8, else Latin-1.
Encoding encodingOf(const std::string& bytes);
std::string baseName(const std::string& path);

} // namespace chess::testing
