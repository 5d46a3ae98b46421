#pragma once
// A file written from start to end: standard output, a file written where it
// is (a device, a pipe), or a replacement, written to a hidden temporary file
// beside the file it replaces and renamed over it only when complete, on disk
// first, so that the file is there whole or as it was, even after a crash.
// A failed call returns false with errno set.

#include <cstdint>
#include <string>
#include <string_view>

namespace sys {

class File;

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // an uncommitted replacement is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool openStandardOutput();
    // A file that is there and stays what it is: not created, not emptied.
    bool openInPlace(const std::string& path);
    // The temporary file for `path` (no link: the file itself), with the
    // permissions and, where allowed, the owner of the file there, or the
    // usual permissions of a new file.
    bool openReplacement(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    bool isTerminal() const;             // a person reads it as it comes
    bool write(std::string_view bytes);  // all of them, or false
    // Writes `length` bytes of `source` from `offset` on, copied by the system
    // without passing through the program where it can; false also when the
    // source ends before them.
    bool copyFrom(const File& source, std::uint64_t offset, std::uint64_t length);

    enum class Commit { Done, NotWritten, NotReplaced };
    // Closes the file; a replacement is put on disk and renamed over its path.
    // On NotWritten and NotReplaced the path is left as it was.
    Commit commit();
    // For a replacement of a file with several names (hard links), which a
    // rename would part from the others: the replacement is put on disk, then
    // its bytes from `from` on are written over the file's own (the bytes
    // before are the same in both), the file cut to its length and put on
    // disk, and the replacement removed. On NotReplaced the file may be
    // written in part, and the replacement, whole, is left where keptCopy()
    // says.
    Commit commitInPlace(std::uint64_t from);
    const std::string& keptCopy() const { return keptCopy_; }
    // Closes the file; a replacement is removed and its path left as it was.
    void abandon();

private:
    int fd_ = -1;
    bool owned_ = true;
    std::string path_;
    std::string temporary_;  // of a replacement, until it is renamed or removed
    std::string keptCopy_;
};

}  // namespace sys
