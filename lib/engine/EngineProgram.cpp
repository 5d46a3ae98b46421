/*
 * Resolves an engine name to a file that can run. A bare name is looked for in each folder of PATH
 * and then in two game folders, in order, and the first executable regular file wins. A name with
 * a slash, an empty name or a name found nowhere comes back unchanged. A separate check names a
 * folder before any start is tried.
 */
#include "lib/engine/EngineProgram.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace engine {

namespace {

namespace fs = std::filesystem;

bool isProgram(const fs::path& path)
{
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing, and any error
    // counts as not a program.
    const fs::file_status status = fs::status(path, error);
    const fs::perms execute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return !error && fs::is_regular_file(status) && (status.permissions() & execute) != fs::perms::none;
}

}  // namespace

std::string findEngineProgram(const std::string& program)
{
    if (program.empty() || program.find('/') != std::string::npos)
        return program;
    // When PATH is unset only the two game folders are searched; empty entries, as from "::", are
    // skipped below.
    std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
    folders += ":/usr/games:/usr/local/games";
    std::istringstream list(folders);
    for (std::string folder; std::getline(list, folder, ':');)
        if (!folder.empty() && isProgram(fs::path(folder) / program))
            return (fs::path(folder) / program).string();
    return program;
}

std::string engineProgramFault(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error) ? "is a folder, not a program" : std::string();
}

}  // namespace engine
