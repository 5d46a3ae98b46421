#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <cstdlib>

#include <stdlib.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pgn-scan-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Collected collect(const std::string& path, const pgnscan::Query& query)
{
    Collected c;
    c.result = pgnscan::scanFile(path, query, [&c](const pgnscan::GameRecord& r) { c.games.push_back(r); });
    return c;
}

std::vector<std::string> sharedSourceFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TARNEL_SHARED_DIR "/data/sources"))
        if (entry.path().extension() == ".pgn")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string findProgram(const std::string& name, const std::string& usual)
{
    if (::access(usual.c_str(), X_OK) == 0)
        return usual;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}
