#pragma once
// The real games the tests read (testdata/, see its SOURCES.md), and the
// reference database the build makes from them.

#include "lib/pgn_text/Encoding.h"

#include <string>
#include <vector>

namespace testkit {

// Every .pgn file of testdata/sources, sorted by name.
std::vector<std::string> sourceFiles();
// One file of testdata/sources by its name.
std::string sourceFile(const std::string& name);
// testdata/<name>.
std::string testDataFile(const std::string& name);
// All of testdata/sources built by tarnel-book into one cp1252, CR LF database.
std::string bookRealFile();

std::string readFile(const std::string& path);
// UTF-8 when the bytes are valid UTF-8, else cp1252.
pgn_text::Encoding encodingOf(const std::string& bytes);
std::string baseName(const std::string& path);

}  // namespace testkit
