#include "pgn_text/SafeOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pgntext {

namespace {
constexpr std::size_t kBufferBytes = 1 << 20;  // written in pieces of about this size
}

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

bool SafeOutputFile::open()
{
    if (path_.empty()) {
        fd_ = STDOUT_FILENO;
        interactive_ = isatty(fd_);  // a person reads it as it comes
        return true;
    }
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // A hidden name without the file's ending, so that no folder scan picks it up.
    temporary_ = folder + "." + name + ".partial-XXXXXX";
    fd_ = mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        return fail(path_ + ": cannot be written");
    }
    // mkstemp makes the file private; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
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
    if (temporary_.empty())
        return true;
    // On disk before the rename, so that a crash cannot leave a renamed, empty file.
    const bool synced = fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed)
        return fail(path_ + ": cannot be written");
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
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

}  // namespace pgntext
