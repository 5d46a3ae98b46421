#pragma once

#include <string>
#include <string_view>

namespace chess {

// How a game's bytes are to be read. Latin1 reads bytes 0x80-0x9F as cp1252,
// where that has letters.
enum class Encoding { Utf8, Latin1 };

/// Appends text as UTF-8. Invalid UTF-8 sequences become U+FFFD.
void appendUtf8(std::string& out, std::string_view bytes, Encoding encoding);

} // namespace chess
