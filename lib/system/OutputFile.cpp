#include "lib/system/OutputFile.h"

#include "lib/system/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr std::size_t kCopyBuffer = 4 << 20;  // where the system cannot copy by itself
constexpr off_t kPage = 4096;

// Copies `length` bytes from `from` at `offset` to `to`, at `at` or, when it is
// null, at to's position. False, errno set, on an error or an early end.
bool copyRange(int from, std::uint64_t offset, int to, const std::uint64_t* at, std::uint64_t length)
{
    off_t in = static_cast<off_t>(offset);
    off_t out = at ? static_cast<off_t>(*at) : ::lseek(to, 0, SEEK_CUR);
    // The system copies a page to a page; bytes that land at another place in
    // their page go faster through a large buffer.
    bool bySystem = out >= 0 && in % kPage == out % kPage;
    std::vector<char> buffer(bySystem ? 0 : kCopyBuffer);
    while (length > 0) {
        if (bySystem) {
            const ssize_t copied = ::copy_file_range(from, &in, to, at ? &out : nullptr, length, 0);
            if (copied > 0) {
                length -= static_cast<std::uint64_t>(copied);
                continue;
            }
            if (copied == 0) {
                errno = EIO;  // the source is shorter than it was
                return false;
            }
            if (errno == EINTR)
                continue;
            // Across file systems on older kernels, or where the file system cannot.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            bySystem = false;
            buffer.resize(kCopyBuffer);
        }
        const ssize_t got = ::pread(from, buffer.data(), std::min<std::uint64_t>(length, buffer.size()), in);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = at ? ::pwrite(to, buffer.data() + done, std::size_t(got - done), out)
                                     : ::write(to, buffer.data() + done, std::size_t(got - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote < 0)
                return false;
            done += wrote;
            out += wrote;
        }
        in += got;
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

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

bool OutputFile::copyFrom(const File& source, std::uint64_t offset, std::uint64_t length)
{
    return copyRange(source.fd_, offset, fd_, nullptr, length);
}

OutputFile::Commit OutputFile::commitInPlace(std::uint64_t from)
{
    if (temporary_.empty())
        return commit();
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    const bool synced = size >= 0 && ::fsync(fd_) == 0;
    if (!synced) {
        abandon();
        return Commit::NotWritten;
    }
    // From here on the replacement, whole and on disk, stays until the file is.
    const int target = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    const std::uint64_t end = static_cast<std::uint64_t>(size);
    const bool written = target >= 0 && (from >= end || copyRange(fd_, from, target, &from, end - from)) &&
                         ::ftruncate(target, size) == 0 && ::fsync(target) == 0;
    const int failure = errno;
    if (target >= 0)
        ::close(target);
    ::close(fd_);
    fd_ = -1;
    if (!written) {
        keptCopy_ = std::move(temporary_);
        temporary_.clear();
        errno = failure;
        return Commit::NotReplaced;
    }
    ::unlink(temporary_.c_str());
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
