/*
 * Works out where an index lives. The cache folder comes from the environment, and the file's path
 * is made canonical. The index's name is that path's stable hash as sixteen hex digits.
 */
#include "lib/position_index/IndexPlace.h"

#include "lib/position_index/SourceStamp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace position_index {

std::optional<std::string> indexFolder()
{
    // The XDG base directory rule: a relative XDG_CACHE_HOME is to be ignored.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return std::string(cache) + "/tarnel/index";
    const char* home = std::getenv("HOME");
    // As with XDG_CACHE_HOME, a HOME that is not absolute is not used.
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/tarnel/index";
    return std::nullopt;
}

std::optional<std::string> realPathOf(const std::string& pgnPath)
{
    std::error_code error;
    // The error_code overload reports a missing file or a broken link in `error` instead of
    // throwing.
    const std::filesystem::path real = std::filesystem::canonical(pgnPath, error);
    if (error)
        return std::nullopt;
    return real.string();
}

std::string indexFileFor(const std::string& folder, const std::string& realPath)
{
    // Sixteen hex digits, ".lmdb" and the terminating nul take 22 bytes, well inside 32.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.lmdb",
                  static_cast<unsigned long long>(stableHash(realPath.data(), realPath.size())));
    return folder + "/" + name;
}

}  // namespace position_index
