/*
 * Finds the first of up to four byte values in a range, and tells whether a range holds any byte
 * >= 0x80, choosing at run time between AVX2, SSE2 and a plain byte loop. The AVX2 search hands
 * its tail to SSE2 and SSE2 hands its tail to the byte loop, so each level works only on whole
 * blocks and every path reads only inside [from, end). AVX2 code is compiled only when
 * PGNTEXT_AVX2_TARGET is defined, and it runs only when vectorLevel() reports Avx2.
 */
#include "lib/pgn_text/ByteSearch.h"

#include "lib/pgn_text/VectorLevel.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace pgn_text {

namespace {

const char* findPortable(const char* p, const char* end, char a, char b, char c, char d)
{
    // This byte loop runs alone when SSE2 is absent and also handles the last bytes, fewer than
    // 16, of a vector search; an empty range returns end at once.
    for (; p < end; ++p) {
        const char x = *p;
        if (x == a || x == b || x == c || x == d)
            return p;
    }
    return end;
}

#if defined(__SSE2__)

const char* findSse2(const char* p, const char* end, char a, char b, char c, char d)
{
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c), vd = _mm_set1_epi8(d);
    for (; end - p >= 16; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi8(x, vc), _mm_cmpeq_epi8(x, vd)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        // Each set bit of the mask marks a matching byte, lowest bit first, so ctz gives the
        // offset of the earliest hit; a mask of 0x0008 returns p + 3.
        if (mask != 0)
            return p + __builtin_ctz(mask);
    }
    return findPortable(p, end, a, b, c, d);
}

#if defined(PGNTEXT_AVX2_TARGET)

__attribute__((target("avx2"))) inline std::uint32_t hits32(const char* p, __m256i va, __m256i vb, __m256i vc,
                                                            __m256i vd)
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hit = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(x, vb)),
                                        _mm256_or_si256(_mm256_cmpeq_epi8(x, vc), _mm256_cmpeq_epi8(x, vd)));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
}

__attribute__((target("avx2"))) const char* findAvx2(const char* p, const char* end, char a, char b, char c, char d)
{
    const __m256i va = _mm256_set1_epi8(a), vb = _mm256_set1_epi8(b), vc = _mm256_set1_epi8(c),
                  vd = _mm256_set1_epi8(d);
    // The first block alone: a hit is often near.
    if (end - p >= 32) {
        // The first 32 bytes are checked before the unrolled loop, so a nearby hit returns without
        // loading 128 bytes.
        const std::uint32_t mask = hits32(p, va, vb, vc, vd);
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 32;
    }
    for (; end - p >= 128; p += 128) {
        const std::uint32_t m0 = hits32(p, va, vb, vc, vd), m1 = hits32(p + 32, va, vb, vc, vd);
        const std::uint32_t m2 = hits32(p + 64, va, vb, vc, vd), m3 = hits32(p + 96, va, vb, vc, vd);
        // The four masks are tested together, so a miss costs one branch per 128 bytes. m1 is
        // shifted above m0, so ctzll over the 64-bit pair gives the offset within the first 64
        // bytes; a hit only at byte 40 sets bit 8 of m1 and returns p + 40.
        if ((m0 | m1 | m2 | m3) != 0) {
            const std::uint64_t low = m0 | static_cast<std::uint64_t>(m1) << 32;
            if (low != 0)
                return p + __builtin_ctzll(low);
            // low is zero here, so the hit lies in m2 or m3 and counting starts at p + 64; a hit
            // at byte 70 sets bit 6 of m2.
            return p + 64 + __builtin_ctzll(m2 | static_cast<std::uint64_t>(m3) << 32);
        }
    }
    for (; end - p >= 32; p += 32) {
        const std::uint32_t mask = hits32(p, va, vb, vc, vd);
        if (mask != 0)
            return p + __builtin_ctz(mask);
    }
    // Fewer than 32 bytes remain here; SSE2 takes one 16-byte block if it fits, then the byte loop
    // finishes.
    return findSse2(p, end, a, b, c, d);
}

__attribute__((target("avx2"))) bool highAvx2(const char* p, const char* end)
{
    for (; end - p >= 64; p += 64) {
        // ORing the two halves keeps any set top bit, and movemask gathers the top bits, so one
        // test covers 64 bytes.
        const __m256i x = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)));
        if (_mm256_movemask_epi8(x) != 0)
            return true;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return true;
    return false;
}

#endif
#endif

}  // namespace

const char* findAnyOf4(const char* from, const char* end, char a, char b, char c, char d)
{
#if defined(PGNTEXT_AVX2_TARGET)
    if (vectorLevel() == VectorLevel::Avx2)
        return findAvx2(from, end, a, b, c, d);
#endif
#if defined(__SSE2__)
    return findSse2(from, end, a, b, c, d);
#else
    return findPortable(from, end, a, b, c, d);
#endif
}

bool hasHighByte(const char* from, const char* end)
{
#if defined(PGNTEXT_AVX2_TARGET)
    if (vectorLevel() == VectorLevel::Avx2)
        return highAvx2(from, end);
#endif
    // Without AVX2 this check is a byte loop, even when SSE2 is present.
    for (; from < end; ++from)
        if (static_cast<unsigned char>(*from) >= 0x80)
            return true;
    return false;
}

}  // namespace pgn_text
