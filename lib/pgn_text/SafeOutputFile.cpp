#include "lib/pgn_text/SafeOutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pgn_text {

namespace {

constexpr std::size_t kBufferBytes = 1 << 20;  // written in pieces of about this size
constexpr int kLinksFollowed = 40;             // as the kernel's own limit

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names with its links followed, even when the last link
// names a file that does not exist yet.
std::string followLinks(std::string path)
{
    for (int i = 0; i < kLinksFollowed; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0)
            return path;
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + next;
    }
    return path;
}

}  // namespace

SafeOutputFile::SafeOutputFile(std::string path) : path_(std::move(path)) {}

SafeOutputFile::~SafeOutputFile()
{
    abandon();
}

bool SafeOutputFile::fail(const std::string& what)
{
    if (error_.empty())
        error_ = what + ": " + std::strerror(errno);
    return false;
}

bool SafeOutputFile::sameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool SafeOutputFile::open()
{
    if (path_.empty()) {
        fd_ = STDOUT_FILENO;
        direct_ = true;
        interactive_ = isatty(fd_);  // a person reads it as it comes
        return true;
    }
    target_ = followLinks(path_);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return fail(path_ + ": cannot be written");
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        direct_ = true;
        return fd_ >= 0 || fail(path_ + ": cannot be written");
    }
    // A hidden name without the file's ending, so that no folder scan picks it up.
    const std::size_t slash = target_.rfind('/');
    temporary_ = folderOf(target_) + "." + target_.substr(slash == std::string::npos ? 0 : slash + 1) +
                 ".partial-XXXXXX";
    fd_ = mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        return fail(path_ + ": cannot be written");
    }
    if (exists) {  // the file keeps its permissions and, where allowed, its owner
        fchmod(fd_, existing.st_mode & 07777);
        if (fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Only the owner's own group or root may give a file away; the file is the user's then.
        }
    } else {  // mkstemp makes the file private; give it the usual permissions
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

bool SafeOutputFile::flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t wrote = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return fail(path_.empty() ? std::string("standard output: write error") : path_ + ": cannot be written");
        done += static_cast<std::size_t>(wrote);
    }
    buffer_.clear();
    return true;
}

bool SafeOutputFile::write(std::string_view bytes)
{
    if (fd_ < 0 || !error_.empty())
        return false;
    buffer_.append(bytes.data(), bytes.size());
    return (buffer_.size() < kBufferBytes && !interactive_) || flush();
}

bool SafeOutputFile::commit()
{
    if (fd_ < 0 || !error_.empty() || !flush())
        return false;
    if (direct_) {
        const bool closed = fd_ == STDOUT_FILENO || ::close(fd_) == 0;
        fd_ = -1;
        return closed || fail(path_ + ": cannot be written");
    }
    // On disk before the rename, so that a crash cannot leave a renamed, empty file.
    const bool synced = fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed)
        return fail(path_ + ": cannot be written");
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(path_ + ": cannot be replaced");
    temporary_.clear();
    return true;
}

void SafeOutputFile::abandon()
{
    if (fd_ >= 0 && fd_ != STDOUT_FILENO)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace pgn_text
