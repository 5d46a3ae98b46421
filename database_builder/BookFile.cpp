#include "BookFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace book {

namespace {
constexpr std::size_t kBufferBytes = 4 << 20;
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
    buffer_.resize(kBufferBytes);
    return true;
}

bool BookFile::writeAll(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd_, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return fail("cannot write " + temporary_);
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool BookFile::flush()
{
    const std::size_t pending = buffered_;
    buffered_ = 0;
    return writeAll(buffer_.data(), pending);
}

BookFile::Add BookFile::add(std::string_view game)
{
    if (fd_ < 0)
        return Add::Failed;
    if (size_ + game.size() > limit_)
        return Add::Full;
    if (buffered_ + game.size() > buffer_.size() && !flush())
        return Add::Failed;
    if (game.size() > buffer_.size()) {
        if (!writeAll(game.data(), game.size()))
            return Add::Failed;
    } else {
        std::memcpy(buffer_.data() + buffered_, game.data(), game.size());
        buffered_ += game.size();
    }
    size_ += game.size();
    return Add::Written;
}

bool BookFile::commit()
{
    if (fd_ < 0)
        return false;
    if (!flush())
        return false;
    if (close(fd_) != 0) {
        fd_ = -1;
        return fail("cannot write " + temporary_);
    }
    fd_ = -1;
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
