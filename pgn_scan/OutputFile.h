#pragma once
// Where tarnel-find writes: standard output, or a named file that appears
// whole or not at all (written to a temporary file beside it, then renamed).

#include <cstdio>
#include <string>
#include <string_view>

namespace pgnscan {

class OutputFile {
public:
    // An empty path means standard output. error() says why it cannot be written.
    explicit OutputFile(const std::string& path);
    ~OutputFile();   // a file not committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& error() const { return error_; }
    void write(std::string_view bytes);
    // Flushes, and renames the temporary file to the path. False on a write error.
    bool commit();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

}  // namespace pgnscan
