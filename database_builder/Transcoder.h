#pragma once
// Converts input text into the database's 8-bit encoding.

#include "pgn_text/Encoding.h"

#include <functional>
#include <string>
#include <string_view>

namespace book {

class Transcoder {
public:
    explicit Transcoder(pgntext::Encoding output) : output_(output) {}

    pgntext::Encoding output() const { return output_; }

    // The input encoding, known now...
    void setInput(pgntext::Encoding input);
    // ...or found by `resolve` at the first byte that depends on it, so that a
    // plain-ASCII file is never examined twice.
    void setInputResolver(std::function<pgntext::Encoding()> resolve);

    // Appends `text` converted to the output encoding. Letters the output
    // lacks, bytes invalid in the input and NUL bytes (which would end the
    // search's text scan) become '?'. Returns how many were replaced.
    std::size_t append(std::string& out, std::string_view text);

private:
    pgntext::Encoding input();
    void appendCodePoint(std::string& out, std::uint32_t codePoint, std::size_t& replaced) const;

    pgntext::Encoding output_;
    pgntext::Encoding input_ = pgntext::Encoding::Utf8;
    std::function<pgntext::Encoding()> resolve_;
};

}  // namespace book
