#pragma once
// A PGN tag pair, [Name "value"]: its name's characters and its parts.

#include <cstddef>
#include <string_view>
#include <vector>

namespace pgn_text {

struct TagView {
    std::string_view name;
    std::string_view value;  // as written between the quotes, escapes kept
};

constexpr bool isTagBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A character a tag's name may hold.
constexpr bool isTagNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
           c == '#' || c == '=' || c == ':' || c == '-';
}

// Reads `[Name`, the blanks and the opening quote from `pos`; leaves `pos` on
// the value.
bool readTagStart(std::string_view s, std::size_t& pos, std::string_view& name);

// Appends the tag pairs `s` (blanks around it already cut) is made of, each
// value running to the first quote not escaped by a backslash. False when
// `s` is not only tag pairs; the pairs read before are appended then too.
bool readTagPairs(std::string_view s, std::vector<TagView>& tags);

}  // namespace pgn_text
