#pragma once
// Reads a text file line by line through one fixed buffer, so memory stays
// flat whatever the file size. Line ends LF, CR LF and a lone CR (taken from
// the first line end of the file) are understood; a UTF-8 byte-order mark at
// the start is skipped.

#include "lib/system/File.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pgn_text {

class LineReader {
public:
    // Lines longer than this are not returned but reported (bytes).
    static constexpr std::size_t kMaxLine = 1 << 20;

    enum class Status { Line, TooLong, End, Failed };

    // Reads `file`, which must outlive it. A read that a signal interrupts
    // while `*cancel` is set fails (with EINTR) instead of waiting on.
    explicit LineReader(sys::File& file, std::size_t bufferBytes = 4 * kMaxLine,
                        const std::atomic<bool>* cancel = nullptr);

    // The first bytes of the file (up to `bytes`, at most the buffer), before
    // any line is read; empty on a read error.
    std::string_view head(std::size_t bytes);

    // The next line without its line end. The view holds until the next call.
    // For a line too long to return (TooLong) it holds the line's first bytes.
    Status next(std::string_view& line);

    std::uint64_t lineNumber() const { return lineNumber_; }  // of the last line, 1-based
    std::uint64_t bytesConsumed() const { return consumed_; }
    int error() const { return error_; }  // errno after Failed

private:
    bool fill();  // false on a read error
    void detectLineEnd();

    sys::File& file_;
    const std::atomic<bool>* cancel_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // unread data is buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool eof_ = false;
    bool started_ = false;   // byte-order mark and line end looked at
    bool skipping_ = false;  // inside a line longer than kMaxLine
    static constexpr std::size_t kLongLineHead = 64;
    std::string longLineHead_;  // the first bytes of the line being skipped
    char separator_ = '\n';
    std::uint64_t lineNumber_ = 0;
    std::uint64_t consumed_ = 0;
    int error_ = 0;
};

}  // namespace pgn_text
