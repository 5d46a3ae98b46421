#pragma once
// A stream of bytes from one thread to another, read as a file is read. A
// write after the reader is gone fails instead of raising SIGPIPE.

#include "lib/system/File.h"

#include <string_view>

namespace sys {

class Pipe {
public:
    Pipe();  // isOpen() false, errno set, when none could be made
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool isOpen() const { return reader_.isOpen(); }
    // The reading end: File::readSome.
    File& reader() { return reader_; }

    // All of `bytes`, waiting for room; false once the reader is gone.
    bool write(std::string_view bytes);
    // The reader finds the end after what was written.
    void endWriting();
    // A writer waiting for room, now or later, gives up.
    void stopReading();

private:
    File reader_;
    int writeEnd_ = -1;
};

}  // namespace sys
