#include "lib/pgn_text/Wildcard.h"

namespace pgn_text {

namespace {

// The bytes of the UTF-8 letter starting at `at`.
std::size_t letterSize(std::string_view text, std::size_t at)
{
    std::size_t size = 1;
    while (at + size < text.size() && (static_cast<unsigned char>(text[at + size]) & 0xC0) == 0x80)
        ++size;
    return size;
}

}  // namespace

bool hasWildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool fitsPattern(std::string_view value, std::string_view pattern)
{
    // The usual greedy matcher with one backtrack point: linear in practice.
    std::size_t v = 0, p = 0;
    std::size_t starP = std::string_view::npos, starV = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            v += letterSize(value, v);
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starV = v;
        } else if (p < pattern.size() && pattern[p] == value[v]) {
            ++v;
            ++p;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starV += letterSize(value, starV);
            v = starV;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace pgn_text
