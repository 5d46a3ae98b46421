#pragma once
// The pieces of a PGN tag pair both tag line readers share: tarnel-book's and
// the scan's.

#include <cstddef>
#include <string_view>

namespace book {

constexpr bool isTagBlank(char c) { return c == ' ' || c == '\t'; }

// A character a tag's name may hold.
constexpr bool isTagNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
           c == '#' || c == '=' || c == ':' || c == '-';
}

// Reads `[Name`, the blanks and the opening quote from `pos`; leaves `pos` on
// the value.
bool readTagStart(std::string_view s, std::size_t& pos, std::string_view& name);

// The quote that closes a value starting at `valueStart`: the first one not
// escaped by a backslash from `from` on; npos when there is none.
std::size_t closingQuote(std::string_view s, std::size_t valueStart, std::size_t from);

}  // namespace book
