/*
 * Finds the first start of the game marker at or after from within data[0, length), or NoPosition
 * when none fits. The portable version jumps between '[' bytes with memchr and compares the whole
 * marker at each. With SSE2 the search first screens 64, then 16 starting bytes at a time for a
 * '[' with a 'v' two bytes on, confirms those candidates with memcmp, and hands the last few
 * starts to the portable version.
 */
#include "MarkerSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t findGameMarkerPortable(const char* data, std::size_t from, std::size_t length)
{
    if (length < GameMarkerLength)
        return NoPosition;
    // A start beyond lastStart would read past length, so memchr looks only at starts
    // from..lastStart.
    const std::size_t lastStart = length - GameMarkerLength;
    while (from <= lastStart) {
        const void* bracket = std::memchr(data + from, '[', lastStart + 1 - from);
        if (bracket == nullptr)
            return NoPosition;
        const std::size_t at = static_cast<const char*>(bracket) - data;
        if (std::memcmp(data + at, GameMarker, GameMarkerLength) == 0)
            return at;
        from = at + 1;
    }
    return NoPosition;
}

#if defined(__SSE2__)

namespace {

// Candidates in data[at, at + 16): '[' there and 'v' two bytes on. Outside the
// markers themselves the pair is rare in PGN, so the 8-byte check runs seldom.
inline unsigned candidates16(const char* at, __m128i bracket, __m128i vee)
{
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(head, bracket), _mm_cmpeq_epi8(third, vee))));
}

// First confirmed marker among the candidate bits of a block starting at `base`.
inline std::size_t confirm(const char* data, std::size_t base, unsigned mask, std::size_t lastStart)
{
    while (mask != 0) {
        const std::size_t at = base + static_cast<std::size_t>(__builtin_ctz(mask));
        if (at > lastStart)
            return NoPosition;
        if (std::memcmp(data + at, GameMarker, GameMarkerLength) == 0)
            return at;
        // Clears the lowest set bit, so candidates are tried in ascending order; once one exceeds
        // lastStart, every later one does too.
        mask &= mask - 1;
    }
    return NoPosition;
}

}  // namespace

std::size_t findGameMarker(const char* data, std::size_t from, std::size_t length)
{
    if (length < GameMarkerLength || from > length - GameMarkerLength)
        return NoPosition;
    const std::size_t lastStart = length - GameMarkerLength;
    const __m128i bracket = _mm_set1_epi8('[');
    const __m128i vee = _mm_set1_epi8('v');

    // A block of 64 starting bytes reads data[at, at + 66).
    std::size_t at = from;
    // The block's last vector starts at at + 50 and reads 16 bytes, ending at at + 66.
    while (at + 66 <= length) {
        const unsigned m0 = candidates16(data + at, bracket, vee);
        const unsigned m1 = candidates16(data + at + 16, bracket, vee);
        const unsigned m2 = candidates16(data + at + 32, bracket, vee);
        const unsigned m3 = candidates16(data + at + 48, bracket, vee);
        if ((m0 | m1 | m2 | m3) != 0) {
            const unsigned masks[4] = {m0, m1, m2, m3};
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t found = confirm(data, at + 16 * k, masks[k], lastStart);
                if (found != NoPosition)
                    return found;
            }
        }
        at += 64;
    }
    // With length 100 and from 0: one block covers starts 0 to 63, this loop covers 64 to 95, and
    // the portable scan takes over at 96.
    while (at + 18 <= length) {
        const std::size_t found = confirm(data, at, candidates16(data + at, bracket, vee), lastStart);
        if (found != NoPosition)
            return found;
        at += 16;
    }
    return findGameMarkerPortable(data, at, length);
}

#else

std::size_t findGameMarker(const char* data, std::size_t from, std::size_t length)
{
    return findGameMarkerPortable(data, from, length);
}

#endif
