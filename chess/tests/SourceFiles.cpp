/*
 * Test helpers for the shared PGN files: listing them, reading one whole, guessing its encoding
 * and taking its file name.
 */
#include "SourceFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace chess::testing {

std::vector<std::string> sourceFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TARNEL_SHARED_DIR "/data/sources"))
        if (entry.path().extension() == ".pgn")
            files.push_back(entry.path().string());
    // Directory order is unspecified, so sorting keeps the tests' order steady.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends and high bytes exactly as stored.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Encoding encodingOf(const std::string& bytes)
{
    std::string decoded;
    appendUtf8(decoded, bytes, Encoding::Utf8);
    // Decoding changes valid UTF-8 not at all.
    return decoded == bytes ? Encoding::Utf8 : Encoding::Latin1;
}

std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace chess::testing
