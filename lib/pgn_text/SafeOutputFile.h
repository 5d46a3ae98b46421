#pragma once
// Where a tool writes its output: a named file that appears whole or not at
// all (written to a hidden temporary file beside it, put on disk and renamed
// over it only when complete), or standard output.
//
// A path that is a symbolic link is written through to the file it names, so
// the link stays a link; that file keeps its permissions. A path that is no
// regular file (a device such as /dev/null, a pipe) is written directly: it
// cannot be replaced, and must not be.

#include "lib/system/OutputFile.h"

#include <string>
#include <string_view>

namespace pgn_text {

class SafeOutputFile {
public:
    // An empty path means standard output.
    explicit SafeOutputFile(std::string path);
    ~SafeOutputFile();  // an uncommitted temporary file is removed
    SafeOutputFile(const SafeOutputFile&) = delete;
    SafeOutputFile& operator=(const SafeOutputFile&) = delete;

    // Creates the temporary file (or opens the device). False, with error()
    // set, when it cannot.
    bool open();
    // False, with error() set, after any write error.
    bool write(std::string_view bytes);
    // Writes what is buffered, puts the file on disk and renames it over the
    // path. False, with error() set, on any failure; the path is left as it was.
    bool commit();
    // Removes the temporary file; the path is left as it was.
    void abandon();

    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    bool flush();
    bool fail(const std::string& what);

    std::string path_;  // as given
    sys::OutputFile file_;
    bool interactive_ = false;  // a terminal: each write goes out at once
    std::string buffer_;
    std::string error_;
};

}  // namespace pgn_text
