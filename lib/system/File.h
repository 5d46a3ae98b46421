#pragma once
// Files opened for reading, and what the system says of a path: its kind,
// size and identity. A failed call returns -1 or false with errno set, as the
// C library's do, so that callers keep telling ENOENT or EINTR apart.

#include <cstdint>
#include <cstdio>
#include <string>

namespace sys {

enum class FileKind { Missing, Regular, Folder, Other };  // Other: a device, a pipe, a socket

// Tells one version of a file from another: a file renamed over it (as mv,
// editors and downloads replace one) or written again is another.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }
    friend bool operator<(const FileIdentity& a, const FileIdentity& b);  // to key a map
};

struct FileStatus {
    FileKind kind = FileKind::Missing;  // also when it cannot be looked at
    std::uint64_t size = 0;
    FileIdentity identity;
    std::uint64_t links = 0;  // names it has (hard links)
};

// Links followed.
FileStatus statusOf(const std::string& path);
// Whether two paths name the same file, links followed; false when either is missing.
bool sameFile(const std::string& a, const std::string& b);
// The file a path names with its links followed, even when the last link
// names a file that is not there yet.
std::string followLinks(std::string path);

class File {
public:
    enum class Open {
        Waiting,         // a FIFO's open waits for a writer (a signal ends the wait)
        WithoutWaiting,  // it does not: its reads then find nothing or fail
    };

    File() = default;
    // Opens `path` for reading; isOpen() false, errno set, when it cannot.
    explicit File(const std::string& path, Open how = Open::Waiting);
    static File standardInput();  // left open with the object
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    FileStatus status() const;  // kind Missing when the system cannot say
    // Tells the system the file will be read from start to end; only a hint.
    void adviseSequential() const;
    // Asks the system to read these bytes without waiting: reads of many
    // places asked at once come from the disk in one go.
    void adviseWillNeed(std::uint64_t offset, std::uint64_t size) const;

    // Up to `size` bytes at `offset`, fewer only at the file's end; -1 on an
    // error. Leaves the position readSome() reads from alone, so threads may
    // read one file at once.
    std::int64_t readAt(std::uint64_t offset, char* into, std::size_t size) const;
    // One read from the current position: fewer bytes than asked whenever a
    // pipe has fewer, 0 at the end, -1 on an error (EINTR when a signal broke
    // a wait, which the caller may retry or take as a request to stop).
    std::int64_t readSome(char* into, std::size_t size);

    // A sparse file's holes, which read as zeros and are not stored. Where the
    // next hole begins at or after `at` (the end of the file counts as one),
    // and where data begins again at or after it (the size of the file when
    // only a hole follows); -1 when the system cannot say. Both move the
    // position readSome() reads from.
    std::int64_t holeAfter(std::uint64_t at) const;
    std::int64_t dataAfter(std::uint64_t at) const;

private:
    explicit File(int fd, bool owned) : fd_(fd), owned_(owned) {}
    void close();

    int fd_ = -1;
    bool owned_ = true;

    friend class Pipe;
    friend class OutputFile;  // copies from it within the system
};

// Moves a C stream to a byte offset, past what a long holds too.
bool seekTo(std::FILE* stream, std::uint64_t offset);

}  // namespace sys
