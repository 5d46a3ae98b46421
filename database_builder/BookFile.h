#pragma once
// The database being written: a temporary file beside the target that
// replaces the target only when the build succeeded, so a failed build
// never leaves a half-written database behind.

#include <cstdint>
#include <string>
#include <string_view>

namespace book {

class BookFile {
public:
    enum class Add { Written, Full, Failed };

    // `limit`: the largest file size allowed (bytes).
    BookFile(std::string target, std::uint64_t limit);
    ~BookFile();                       // abandons an uncommitted file
    BookFile(const BookFile&) = delete;
    BookFile& operator=(const BookFile&) = delete;

    bool open();                       // creates the temporary file

    // Bytes not yet written. A game is appended here, then kept or dropped;
    // `gameStart` is where it begins.
    std::string& pending() { return buffer_; }
    // Full when the game would make the file pass the limit: it is dropped then.
    Add keepGame(std::size_t gameStart);
    void dropGame(std::size_t gameStart) { buffer_.resize(gameStart); }

    bool commit();                     // flushes, closes, renames onto the target
    void abandon();                    // closes and removes the temporary file

    std::uint64_t size() const { return size_; }
    const std::string& error() const { return error_; }

private:
    bool flush();
    bool fail(const std::string& what);

    std::string target_;
    std::string temporary_;
    std::uint64_t limit_;
    std::uint64_t size_ = 0;
    int fd_ = -1;
    std::string buffer_;
    std::string error_;
};

}  // namespace book
