#include "BookFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace book {

namespace {
constexpr std::size_t kFlushBytes = 4 << 20;   // write in pieces of about this size
}

BookFile::BookFile(std::string target, std::uint64_t limit) : target_(std::move(target)), limit_(limit) {}

BookFile::~BookFile()
{
    abandon();
}

bool BookFile::fail(const std::string& what)
{
    error_ = what + ": " + std::strerror(errno);
    return false;
}

bool BookFile::open()
{
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // A hidden name without the .pgn ending, so no folder scan picks it up.
    temporary_ = folder + "." + name + ".partial-XXXXXX";
    fd_ = mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        return fail("cannot create a file in the folder of " + target_);
    }
    // mkstemp makes the file private; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
    buffer_.reserve(kFlushBytes + (1 << 20));   // one game more than a piece
    return true;
}

bool BookFile::flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t wrote = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return fail("cannot write " + temporary_);
        done += static_cast<std::size_t>(wrote);
    }
    buffer_.clear();
    return true;
}

BookFile::Add BookFile::keepGame(std::size_t gameStart)
{
    const std::size_t gameBytes = buffer_.size() - gameStart;
    if (fd_ < 0)
        return Add::Failed;
    if (size_ + gameBytes > limit_) {
        dropGame(gameStart);
        return Add::Full;
    }
    size_ += gameBytes;
    if (buffer_.size() >= kFlushBytes && !flush())
        return Add::Failed;
    return Add::Written;
}

bool BookFile::commit()
{
    if (fd_ < 0)
        return false;
    if (!flush())
        return false;
    // On disk before the rename, so a crash cannot leave a renamed, empty database.
    const bool synced = fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed)
        return fail("cannot write " + temporary_);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail("cannot replace " + target_);
    temporary_.clear();
    return true;
}

void BookFile::abandon()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace book
