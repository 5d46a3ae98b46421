/*
 * Finds the test data and reference book through paths fixed at build time, reads files whole, and
 * decides whether a text is UTF-8 or cp1252.
 */
#include "testing/TestData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testkit {

std::vector<std::string> sourceFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TARNEL_TESTDATA_DIR "/sources"))
        if (entry.path().extension() == ".pgn")
            files.push_back(entry.path().string());
    // Sorting gives a fixed order, because directory iteration order is unspecified.
    std::sort(files.begin(), files.end());
    return files;
}

std::string sourceFile(const std::string& name)
{
    return TARNEL_TESTDATA_DIR "/sources/" + name;
}

std::string testDataFile(const std::string& name)
{
    return TARNEL_TESTDATA_DIR "/" + name;
}

std::string bookRealFile()
{
    return TARNEL_BOOK_REAL;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

pgn_text::Encoding encodingOf(const std::string& bytes)
{
    std::string decoded;
    // The bytes are run through the UTF-8 decoder, and any difference between the decoded text and
    // the original bytes makes the text count as cp1252.
    pgn_text::appendAsUtf8(bytes, pgn_text::Encoding::Utf8, decoded);
    // Decoding changes valid UTF-8 not at all.
    return decoded == bytes ? pgn_text::Encoding::Utf8 : pgn_text::Encoding::Cp1252;
}

std::string baseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

}  // namespace testkit
