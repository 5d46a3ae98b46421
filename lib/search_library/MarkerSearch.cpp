/*
 * Finds the next game marker in a byte range, using one of three scans chosen once at start-up: a
 * memchr scan, an SSE2 scan and an AVX2 scan. The vector scans mark candidate starts 64 at a time
 * with two byte tests and confirm them lowest first with a full compare. Each hands the tail it
 * cannot read whole to the next narrower scan, ending in the memchr one. markerSearchVariants
 * lists every scan this processor can run so their answers can be compared.
 */
#include "lib/search_library/MarkerSearch.h"

#include "lib/pgn_text/VectorLevel.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

std::size_t findPortable(const char* data, std::size_t from, std::size_t length)
{
    if (length < kGameMarkerLength)
        return kNoPosition;
    // lastStart is the last position where all 8 marker bytes still fit, so memchr looks only
    // where a whole marker can start and memcmp never reads past length.
    const std::size_t lastStart = length - kGameMarkerLength;
    while (from <= lastStart) {
        const void* bracket = std::memchr(data + from, '[', lastStart + 1 - from);
        if (bracket == nullptr)
            return kNoPosition;
        const std::size_t at = static_cast<const char*>(bracket) - data;
        if (std::memcmp(data + at, kGameMarker, kGameMarkerLength) == 0)
            return at;
        from = at + 1;
    }
    return kNoPosition;
}

#if defined(__SSE2__)

// The vector searches take as candidates the positions with '[' there and 'v'
// two bytes on. Outside the markers themselves the pair is rare in PGN, so the
// full 8-byte check runs about once per game.

// First confirmed marker among the candidate bits of a block starting at `base`.
inline std::size_t confirm(const char* data, std::size_t base, unsigned long long mask, std::size_t lastStart)
{
    // Bits are taken lowest first, so positions rise; once one passes lastStart every later bit
    // does too. Such bits appear when a block's last positions would start a marker that cannot
    // fit.
    while (mask != 0) {
        const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(mask));
        if (at > lastStart)
            return kNoPosition;
        if (std::memcmp(data + at, kGameMarker, kGameMarkerLength) == 0)
            return at;
        mask &= mask - 1;
    }
    return kNoPosition;
}

// Bit i is set when at[i] is '[' and at[i + 2] is 'v', the marker's first and third bytes; the two
// loads read at[0, 18).
inline unsigned candidates16(const char* at, __m128i bracket, __m128i vee)
{
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(head, bracket), _mm_cmpeq_epi8(third, vee))));
}

std::size_t findSse2(const char* data, std::size_t from, std::size_t length)
{
    // Rejecting a `from` past lastStart here also covers the hand-off from findAvx2, whose `at`
    // may have run past it.
    if (length < kGameMarkerLength || from > length - kGameMarkerLength)
        return kNoPosition;
    const std::size_t lastStart = length - kGameMarkerLength;
    const __m128i bracket = _mm_set1_epi8('[');
    const __m128i vee = _mm_set1_epi8('v');

    // A block of 64 starting positions reads data[at, at + 66).
    std::size_t at = from;
    // The last load of a block starts at at + 48 and reads 18 bytes, hence at + 66 <= length. E.g.
    // length 100, from 0: this loop covers 0 to 63, the 16-wide loop 64 to 95, and findPortable
    // gets 96, past lastStart 92, so it returns at once.
    for (; at + 66 <= length; at += 64) {
        const unsigned long long mask =
            static_cast<unsigned long long>(candidates16(data + at, bracket, vee)) |
            static_cast<unsigned long long>(candidates16(data + at + 16, bracket, vee)) << 16 |
            static_cast<unsigned long long>(candidates16(data + at + 32, bracket, vee)) << 32 |
            static_cast<unsigned long long>(candidates16(data + at + 48, bracket, vee)) << 48;
        if (mask != 0) {
            const std::size_t found = confirm(data, at, mask, lastStart);
            if (found != kNoPosition)
                return found;
        }
    }
    for (; at + 18 <= length; at += 16) {
        const std::size_t found = confirm(data, at, candidates16(data + at, bracket, vee), lastStart);
        if (found != kNoPosition)
            return found;
    }
    // Fewer than 18 readable bytes remain, too few for a 16-wide load pair.
    return findPortable(data, at, length);
}

#if defined(PGNTEXT_AVX2_TARGET)

__attribute__((target("avx2"))) inline unsigned candidates32(const char* at, __m256i bracket, __m256i vee)
{
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i third = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
    return static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(head, bracket), _mm256_cmpeq_epi8(third, vee))));
}

__attribute__((target("avx2"))) std::size_t findAvx2(const char* data, std::size_t from, std::size_t length)
{
    if (length < kGameMarkerLength || from > length - kGameMarkerLength)
        return kNoPosition;
    const std::size_t lastStart = length - kGameMarkerLength;
    const __m256i bracket = _mm256_set1_epi8('[');
    const __m256i vee = _mm256_set1_epi8('v');

    std::size_t at = from;
    // The same 66-byte rule as the SSE2 blocks, with each 32-wide load pair reading at[0, 34).
    for (; at + 66 <= length; at += 64) {
        const unsigned long long mask = static_cast<unsigned long long>(candidates32(data + at, bracket, vee)) |
                                        static_cast<unsigned long long>(candidates32(data + at + 32, bracket, vee))
                                            << 32;
        if (mask != 0) {
            const std::size_t found = confirm(data, at, mask, lastStart);
            if (found != kNoPosition)
                return found;
        }
    }
    // This code sits inside the SSE2 branch, so findSse2 always exists here to take the remaining
    // positions.
    return findSse2(data, at, length);
}

#endif

#endif

using FindFunction = std::size_t (*)(const char*, std::size_t, std::size_t);

FindFunction bestVariant()
{
#if defined(PGNTEXT_AVX2_TARGET)
    // AVX2 is chosen only when the build has the AVX2 target and the running processor reports it;
    // otherwise the choice falls to the compile-time SSE2 or memchr scan.
    if (pgn_text::vectorLevel() == pgn_text::VectorLevel::Avx2)
        return findAvx2;
#endif
#if defined(__SSE2__)
    return findSse2;
#else
    return findPortable;
#endif
}

// Chosen once during static initialization, so findGameMarker calls never test the processor
// again.
const FindFunction kBestFind = bestVariant();

}  // namespace

std::size_t findGameMarker(const char* data, std::size_t from, std::size_t length)
{
    return kBestFind(data, from, length);
}

std::vector<MarkerSearchVariant> markerSearchVariants()
{
    // The memchr scan comes first; AVX2 is listed only when this processor can run it.
    std::vector<MarkerSearchVariant> variants = {{"memchr", findPortable}};
#if defined(__SSE2__)
    variants.push_back({"SSE2", findSse2});
#endif
#if defined(PGNTEXT_AVX2_TARGET)
    if (pgn_text::vectorLevel() == pgn_text::VectorLevel::Avx2)
        variants.push_back({"AVX2", findAvx2});
#endif
    return variants;
}
