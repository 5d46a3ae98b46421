#pragma once
// The database being written: games are added whole or dropped, up to a
// size limit, and the file replaces the target only when the build
// succeeded, so a failed build never leaves a half-written database behind.

#include "lib/pgn_text/SafeOutputFile.h"

#include <cstdint>
#include <string>

namespace book {

class BookFile {
public:
    enum class Add { Written, Full, Failed };

    // `limit`: the largest file size allowed (bytes).
    BookFile(std::string target, std::uint64_t limit);

    bool open() { return file_.open(); }

    // Bytes not yet written. A game is appended here, then kept or dropped;
    // `gameStart` is where it begins.
    std::string& pending() { return buffer_; }
    // Full when the game would make the file pass the limit: it is dropped then.
    Add keepGame(std::size_t gameStart);
    void dropGame(std::size_t gameStart) { buffer_.resize(gameStart); }

    bool commit() { return flush() && file_.commit(); }

    std::uint64_t size() const { return size_; }
    const std::string& error() const { return file_.error(); }

private:
    bool flush();

    pgn_text::SafeOutputFile file_;
    std::uint64_t limit_;
    std::uint64_t size_ = 0;
    std::string buffer_;
};

}  // namespace book
