#pragma once
// A compressed source file read as its text: a thread decompresses it into a
// socket whose other end the builder reads as it reads a pipe.

#include "lib/pgn_compressed/Decompressor.h"

#include <string>
#include <thread>

namespace book {

class CompressedInput {
public:
    explicit CompressedInput(const std::string& path);
    ~CompressedInput();  // stops the thread, even when the text was not read to its end
    CompressedInput(const CompressedInput&) = delete;
    CompressedInput& operator=(const CompressedInput&) = delete;

    // The end to read the text from; -1 when none could be made.
    int fd() const { return readEnd_; }
    // After the text has been read: why it ended early ("damaged or cut short: ..."), or nothing.
    std::string error() const { return decompressor_.error(); }

private:
    pgn_text::Decompressor decompressor_;
    int readEnd_ = -1, writeEnd_ = -1;
    std::thread writer_;
};

}  // namespace book
