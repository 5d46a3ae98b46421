#include "lib/system/OutputFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

OutputFile::~OutputFile()
{
    abandon();
}

bool OutputFile::openStandardOutput()
{
    fd_ = STDOUT_FILENO;
    owned_ = false;
    return true;
}

bool OutputFile::openInPlace(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return fd_ >= 0;
}

bool OutputFile::openReplacement(const std::string& path)
{
    // A hidden name without the file's ending, so that no folder scan picks it up.
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = path.substr(0, name) + "." + path.substr(name) + ".partial-XXXXXX";
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    fd_ = ::mkstemp(temporary.data());
    if (fd_ < 0)
        return false;
    path_ = path;
    temporary_ = std::move(temporary);
    if (exists) {  // the file keeps its permissions and, where allowed, its owner
        ::fchmod(fd_, existing.st_mode & 07777);
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Only the owner's own group or root may give a file away; the file is the user's then.
        }
    } else {  // mkstemp makes the file private; give it the usual permissions
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

bool OutputFile::isTerminal() const
{
    return ::isatty(fd_) == 1;
}

bool OutputFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

OutputFile::Commit OutputFile::commit()
{
    if (temporary_.empty()) {
        const bool closed = !owned_ || ::close(fd_) == 0;
        fd_ = -1;
        return closed ? Commit::Done : Commit::NotWritten;
    }
    // On disk before the rename, so that a crash cannot leave a renamed, empty file.
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed)
        return Commit::NotWritten;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        return Commit::NotReplaced;
    temporary_.clear();
    return Commit::Done;
}

void OutputFile::abandon()
{
    if (fd_ >= 0 && owned_)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace sys
