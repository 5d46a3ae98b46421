/*
 * Finds an executable by trying its usual path first and then each PATH folder in order.
 */
#include "testing/ExternalPrograms.h"

#include <cstdlib>

#include <unistd.h>

namespace testkit {

std::string findProgram(const std::string& name, const std::string& usual)
{
    if (::access(usual.c_str(), X_OK) == 0)
        return usual;
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    // start <= size lets a trailing colon yield a last empty folder; empty folders, from a
    // leading, trailing or doubled colon, are skipped by the end > start test. For PATH a::b, a
    // and then b are tried.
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

}  // namespace testkit
