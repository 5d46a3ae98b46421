#include "lib/pgn_text/Wildcard.h"

#include <algorithm>
#include <string.h>  // memmem

namespace pgn_text {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes of the UTF-8 letter starting at `at`.
std::size_t letterSize(std::string_view text, std::size_t at)
{
    std::size_t size = 1;
    while (at + size < text.size() && continuation(text[at + size]))
        ++size;
    return size;
}

// Where `piece` (no `*`) ends when it starts at `at` of value, or kNone.
std::size_t matchAt(std::string_view value, std::size_t at, std::string_view piece)
{
    for (const char p : piece) {
        if (at >= value.size())
            return kNone;
        if (p == '?')
            at += letterSize(value, at);
        else if (p == value[at])
            ++at;
        else
            return kNone;
    }
    return at;
}

// Where `piece` (no `*`) starts when it ends at `end` of value, or kNone.
std::size_t matchBefore(std::string_view value, std::size_t end, std::string_view piece)
{
    for (std::size_t i = piece.size(); i-- > 0;) {
        if (end == 0)
            return kNone;
        if (piece[i] == '?') {
            --end;
            while (end > 0 && continuation(value[end]))
                --end;
        } else if (piece[i] == value[end - 1]) {
            --end;
        } else {
            return kNone;
        }
    }
    return end;
}

// Where the leftmost match of `piece` (no `*`) at or after `from` ends, or
// kNone. Its first literal run is found with memmem (two-way for long runs,
// so linear), then the rest of the piece is checked there.
std::size_t findFrom(std::string_view value, std::size_t from, std::string_view piece)
{
    const std::size_t leading = piece.find_first_not_of('?');
    if (leading == kNone)
        return matchAt(value, from, piece);
    const std::size_t runEnd = std::min(piece.find('?', leading), piece.size());
    const std::string_view run = piece.substr(leading, runEnd - leading);
    for (std::size_t search = from + leading; search + run.size() <= value.size();) {
        const void* hit = ::memmem(value.data() + search, value.size() - search, run.data(), run.size());
        if (hit == nullptr)
            return kNone;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - value.data());
        // The letters the leading `?` stand for come just before the run.
        const std::size_t start = leading ? matchBefore(value, at, piece.substr(0, leading)) : at;
        if (start != kNone && start >= from) {
            const std::size_t end = matchAt(value, at, piece.substr(leading));
            if (end != kNone)
                return end;
        }
        search = at + 1;
    }
    return kNone;
}

}  // namespace

bool hasWildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool fitsPattern(std::string_view value, std::string_view pattern)
{
    // The pieces between stars: the first fits at the start, the last at the
    // end, and each one between at its leftmost place after the one before,
    // which leaves the most room for those after it.
    std::size_t star = pattern.find('*');
    if (star == kNone)
        return matchAt(value, 0, pattern) == value.size();
    std::size_t at = matchAt(value, 0, pattern.substr(0, star));
    if (at == kNone)
        return false;
    const std::size_t lastStar = pattern.rfind('*');
    while (star != lastStar) {
        const std::size_t next = pattern.find('*', star + 1);
        const std::string_view piece = pattern.substr(star + 1, next - star - 1);
        if (!piece.empty() && (at = findFrom(value, at, piece)) == kNone)
            return false;
        star = next;
    }
    const std::size_t lastStart = matchBefore(value, value.size(), pattern.substr(lastStar + 1));
    return lastStart != kNone && lastStart >= at;
}

}  // namespace pgn_text
