#include "lib/search_library/DatabaseFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

DatabaseFile::~DatabaseFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool DatabaseFile::open(const char* path)
{
    // O_NONBLOCK: a FIFO in place of the database must not block the call (its
    // positioned read then fails); it changes nothing for a regular file.
    descriptor_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0)
        return false;
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; failure is harmless
    return true;
}

std::int64_t DatabaseFile::readAt(std::int64_t offset, char* buffer, std::size_t count)
{
    if (offset < 0)
        return -1;
    std::size_t done = 0;
    // pread may deliver less than asked before the end (signals, pipes); a
    // short count must mean the end of the file, as the scan relies on it.
    while (done < count) {
        const ssize_t got = ::pread(descriptor_, buffer + done, count - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}
