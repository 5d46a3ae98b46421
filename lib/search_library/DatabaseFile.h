#pragma once

#include "lib/system/File.h"

#include <cstddef>
#include <cstdint>

// The database opened read-only for one call; closed when this goes out of
// scope, so no return path leaves it open.
class DatabaseFile {
public:
    DatabaseFile() = default;
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    // Opens `path` with the sequential-scan hint; false when it cannot be opened.
    bool open(const char* path);

    // Reads up to `count` bytes at byte `offset` into `buffer`; fewer only at
    // the end of the file. Returns the number read, or -1 when a read fails
    // (a negative offset included).
    std::int64_t readAt(std::int64_t offset, char* buffer, std::size_t count);

private:
    sys::File file_;
};
