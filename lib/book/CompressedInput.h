#pragma once
// A compressed source file read as its text: a thread decompresses it into a
// pipe that the builder reads as it reads any other.

#include "lib/pgn_compressed/Decompressor.h"
#include "lib/system/Pipe.h"

#include <string>
#include <thread>

namespace book {

class CompressedInput {
public:
    explicit CompressedInput(const std::string& path);
    ~CompressedInput();  // stops the thread, even when the text was not read to its end
    CompressedInput(const CompressedInput&) = delete;
    CompressedInput& operator=(const CompressedInput&) = delete;

    // Where to read the text from (every read fails when no pipe could be made).
    sys::File& text() { return pipe_.reader(); }
    // After the text has been read: why it ended early ("damaged or cut short: ..."), or nothing.
    std::string error() const { return decompressor_.error(); }

private:
    pgn_compressed::Decompressor decompressor_;
    sys::Pipe pipe_;
    std::thread writer_;
};

}  // namespace book
