/*
 * Helpers for the scan's tests. collect runs a scan and keeps every record. findProgram locates an
 * executable, first at its usual path and then along PATH.
 */
#include "TestFiles.h"

#include <cstdlib>

#include <unistd.h>

Collected collect(const std::string& path, const pgnscan::Query& query)
{
    Collected c;
    c.result = pgnscan::scanFile(path, query, [&c](const pgnscan::GameRecord& r) { c.games.push_back(r); });
    return c;
}

std::string findProgram(const std::string& name, const std::string& usual)
{
    if (::access(usual.c_str(), X_OK) == 0)
        return usual;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    // Using start <= size means a trailing colon still yields a last, empty piece. The end > start
    // check skips empty pieces rather than searching "/name". For example, "/bin::" tries only
    // "/bin/name".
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
