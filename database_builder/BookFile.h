#pragma once
// The database being written: a temporary file beside the target that
// replaces the target only when the build succeeded, so a failed build
// never leaves a half-written database behind.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // Full when the game would make the file pass the limit; nothing is
    // written then.
    Add add(std::string_view game);
    bool commit();                     // flushes, closes, renames onto the target
    void abandon();                    // closes and removes the temporary file

    std::uint64_t size() const { return size_; }
    const std::string& error() const { return error_; }

private:
    bool flush();
    bool writeAll(const char* data, std::size_t size);
    bool fail(const std::string& what);

    std::string target_;
    std::string temporary_;
    std::uint64_t limit_;
    std::uint64_t size_ = 0;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t buffered_ = 0;
    std::string error_;
};

}  // namespace book
