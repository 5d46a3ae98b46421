#pragma once
// Converts input text into the database's 8-bit encoding.

#include "lib/pgn_text/Encoding.h"

#include <functional>
#include <string>
#include <string_view>

namespace book {

class Transcoder {
public:
    explicit Transcoder(pgn_text::Encoding output) : output_(output) {}

    pgn_text::Encoding output() const { return output_; }

    // The input encoding, known now...
    void setInput(pgn_text::Encoding input);
    // ...or found by `resolve` at the first byte that depends on it, so that a
    // plain-ASCII file is never examined twice.
    void setInputResolver(std::function<pgn_text::Encoding()> resolve);

    // Appends `text` converted to the output encoding. Letters the output
    // lacks, bytes invalid in the input and NUL bytes (which would end the
    // search's text scan) become '?'. Returns how many were replaced.
    std::size_t append(std::string& out, std::string_view text);

private:
    pgn_text::Encoding input();
    void appendCodePoint(std::string& out, std::uint32_t codePoint, std::size_t& replaced) const;

    pgn_text::Encoding output_;
    pgn_text::Encoding input_ = pgn_text::Encoding::Utf8;
    std::function<pgn_text::Encoding()> resolve_;
};

}  // namespace book
