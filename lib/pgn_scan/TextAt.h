#pragma once
// The text of a PGN file at given offsets, as the scan counts them: a plain
// file is read where asked; a compressed one (Decompressor.h) is decompressed
// from its start, or on from where the last read ended when the reads go
// forward, as a list's games in file order do.

#include "lib/pgn_compressed/Decompressor.h"
#include "lib/system/File.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pgn_scan {

using pgn_compressed::Compression;
using pgn_compressed::compressionOf;
using pgn_compressed::Decompressor;

class TextAt {
public:
    explicit TextAt(const std::string& path);
    ~TextAt();
    TextAt(const TextAt&) = delete;
    TextAt& operator=(const TextAt&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    bool compressed() const { return compression_ != Compression::None; }
    // Why the last open or read failed, in the system's or the decompressor's words.
    const std::string& error() const { return error_; }

    // Up to `size` bytes of the text from `offset` (fewer at its end); -1 on an error.
    std::int64_t read(std::uint64_t offset, std::size_t size, char* into);

private:
    sys::File file_;
    std::string path_, error_;
    Compression compression_ = Compression::None;
    std::unique_ptr<Decompressor> stream_;
    std::uint64_t position_ = 0;  // of stream_ in the text
};

}  // namespace pgn_scan
