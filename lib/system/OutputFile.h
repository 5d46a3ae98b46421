#pragma once
// A file written from start to end: standard output, a file written where it
// is (a device, a pipe), or a replacement, written to a hidden temporary file
// beside the file it replaces and renamed over it only when complete, on disk
// first, so that the file is there whole or as it was, even after a crash.
// A failed call returns false with errno set.

#include <string>
#include <string_view>

namespace sys {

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

    enum class Commit { Done, NotWritten, NotReplaced };
    // Closes the file; a replacement is put on disk and renamed over its path.
    // On NotWritten and NotReplaced the path is left as it was.
    Commit commit();
    // Closes the file; a replacement is removed and its path left as it was.
    void abandon();

private:
    int fd_ = -1;
    bool owned_ = true;
    std::string path_;
    std::string temporary_;  // of a replacement, until it is renamed or removed
};

}  // namespace sys
