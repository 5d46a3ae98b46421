#pragma once
// One read of a file done on a second thread, so that the kernel's copy of
// the next block overlaps the scan of this one.

#include "lib/system/File.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace pgn_scan {

class ReadAhead {
public:
    explicit ReadAhead(const sys::File& file);  // which must outlive it
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading `size` bytes at `offset` into `into` (kept alive and
    // untouched until wait() returns). One read at a time.
    void start(char* into, std::size_t size, std::uint64_t offset);
    // The bytes read (fewer at the file's end); false on a read error, with
    // errno's value in `error`.
    bool wait(std::size_t& got, int& error);

private:
    void run();

    const sys::File& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;  // a read was asked for and is not done
    bool quit_ = false;
    char* into_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t offset_ = 0;
    std::size_t got_ = 0;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace pgn_scan
