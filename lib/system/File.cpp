/*
 * Thin wrappers over POSIX file calls. statusFrom turns a stat record into a FileStatus, and
 * FileIdentity compares field by field through one tuple. File owns its descriptor unless built
 * for standard input; moves hand the descriptor over and leave -1 behind. readAt repeats pread
 * until the request is met or the file ends, while the hole and data queries go through lseek.
 */
#include "lib/system/File.h"

#include <cerrno>
#include <climits>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr int kLinksFollowed = 40;  // as the kernel's own limit

FileStatus statusFrom(const struct stat& info)
{
    FileStatus status;
    // Anything neither regular file nor folder, such as a FIFO or socket, is Other.
    status.kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                  : S_ISDIR(info.st_mode) ? FileKind::Folder
                                          : FileKind::Other;
    status.size = static_cast<std::uint64_t>(info.st_size);
    // Size and modification time are part of the identity, so a file rewritten in place under the
    // same inode still compares as different.
    status.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), status.size,
                       static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
    status.links = static_cast<std::uint64_t>(info.st_nlink);
    return status;
}

// Field order makes operator< compare device first, then inode, size, seconds and nanoseconds.
auto tied(const FileIdentity& i)
{
    return std::tie(i.device, i.inode, i.size, i.modifiedSeconds, i.modifiedNanoseconds);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Keeps the trailing slash: "a/b" gives "a/", and a bare "b" gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    return tied(a) == tied(b);
}

bool operator<(const FileIdentity& a, const FileIdentity& b)
{
    return tied(a) < tied(b);
}

FileStatus statusOf(const std::string& path)
{
    struct stat info {};
    // A failed stat yields the default status, kind Missing with zero size.
    return ::stat(path.c_str(), &info) == 0 ? statusFrom(info) : FileStatus{};
}

bool sameFile(const std::string& a, const std::string& b)
{
    const FileStatus first = statusOf(a), second = statusOf(b);
    // Only device and inode are compared, so two paths to one file match even while it is being
    // rewritten.
    return first.kind != FileKind::Missing && second.kind != FileKind::Missing &&
           first.identity.device == second.identity.device && first.identity.inode == second.identity.inode;
}

std::string followLinks(std::string path)
{
    // After kLinksFollowed links the path reached is returned, which may itself still be a link.
    for (int i = 0; i < kLinksFollowed; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        // readlink does not end the text with NUL, so only `length` bytes are used.
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0)
            return path;
        const std::string next(target, static_cast<std::size_t>(length));
        // A relative target is taken from the link's own folder: link "/d/l" to "x" gives "/d/x".
        path = next.front() == '/' ? next : folderOf(path) + next;
    }
    return path;
}

// On failure fd_ is -1 and errno still holds open's reason.
File::File(const std::string& path, Open how)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (how == Open::WithoutWaiting ? O_NONBLOCK : 0)))
{}

File File::standardInput()
{
    // Not owned, so close() never closes the process's standard input.
    return File(STDIN_FILENO, false);
}

File::~File()
{
    close();
}

// The moved-from object holds -1, so its destructor closes nothing.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), owned_(other.owned_) {}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        owned_ = other.owned_;
    }
    return *this;
}

void File::close()
{
    if (fd_ >= 0 && owned_) {
        const int kept = errno;  // a failed open's reason outlives the object
        ::close(fd_);
        errno = kept;
    }
    // Reset even when not owned, so later calls on this object use no descriptor.
    fd_ = -1;
}

FileStatus File::status() const
{
    struct stat info {};
    // On a closed File fstat fails, and the result is kind Missing.
    return ::fstat(fd_, &info) == 0 ? statusFrom(info) : FileStatus{};
}

void File::adviseSequential() const
{
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);  // failure is harmless
}

void File::adviseWillNeed(std::uint64_t offset, std::uint64_t size) const
{
    ::posix_fadvise(fd_, off_t(offset), off_t(size), POSIX_FADV_WILLNEED);  // failure is harmless
}

std::int64_t File::readAt(std::uint64_t offset, char* into, std::size_t size) const
{
    // pread may deliver less than asked before the end (signals): only the end may.
    std::size_t done = 0;
    while (done < size) {
        // Each retry reads at offset + done, so a short read continues where it stopped.
        const ssize_t got = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // End of file: the count returned is smaller than `size`.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t File::readSome(char* into, std::size_t size)
{
    return ::read(fd_, into, size);
}

std::int64_t File::holeAfter(std::uint64_t at) const
{
    return ::lseek(fd_, static_cast<off_t>(at), SEEK_HOLE);
}

std::int64_t File::dataAfter(std::uint64_t at) const
{
    const off_t data = ::lseek(fd_, static_cast<off_t>(at), SEEK_DATA);
    // ENXIO means no data lies at or after `at`, so the file's size is given as where data begins.
    if (data < 0 && errno == ENXIO)
        return static_cast<std::int64_t>(status().size);  // a hole to the end
    return data;
}

bool seekTo(std::FILE* stream, std::uint64_t offset)
{
    // fseeko takes an off_t, so offsets past the range of long work.
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace sys
