#include "lib/search_library/DatabaseFile.h"

bool DatabaseFile::open(const char* path)
{
    // A FIFO in place of the database must not block the call (its read at an
    // offset then fails); it changes nothing for a regular file.
    file_ = sys::File(path, sys::File::Open::WithoutWaiting);
    if (!file_.isOpen())
        return false;
    file_.adviseSequential();
    return true;
}

std::int64_t DatabaseFile::readAt(std::int64_t offset, char* buffer, std::size_t count)
{
    if (offset < 0)
        return -1;
    // A short count means the end of the file, as the scan relies on it.
    return file_.readAt(static_cast<std::uint64_t>(offset), buffer, count);
}
