/*
 * Maps bytes of the supported 8-bit encodings to Unicode code points, converts text to UTF-8, and
 * decodes single UTF-8 sequences. appendAsUtf8 is the main path. It uses findNonAsciiOrNul to copy
 * runs of plain ASCII, copies valid UTF-8 sequences unchanged, and turns every other byte into a
 * code point through cp1252ToUnicode or byteToUnicode, which appendUtf8 then re-encodes. The
 * lookup tables are shared constants: the cp1252 table covers only 0x80-0x9F, while the DOS tables
 * cover all of 0x80-0xFF. parseEncoding and encodingName translate between names and the enum.
 */
#include "lib/pgn_text/Encoding.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pgn_text {

namespace {

// cp1252 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only the first argument's ASCII letters are lowercased, so b must already be lowercase; every
// caller here passes lowercase spellings.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

// 0x80-0xFF of the DOS code pages.
constexpr std::uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// This table is indexed by byte - 0x80, like kCp437High; byteToUnicode reaches it only for bytes
// >= 0x80, which keeps the index within 0..127.
constexpr std::uint16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The groups are tried in turn, and a name that matches none, including an empty one, gives
// nullopt.
std::optional<Encoding> parseEncoding(std::string_view name)
{
    for (std::string_view n : {"cp437", "ibm437", "437"})
        if (equalsIgnoringCase(name, n))
            return Encoding::Cp437;
    for (std::string_view n : {"cp850", "ibm850", "850"})
        if (equalsIgnoringCase(name, n))
            return Encoding::Cp850;
    for (std::string_view n : {"utf8", "utf-8"})
        if (equalsIgnoringCase(name, n))
            return Encoding::Utf8;
    for (std::string_view n : {"latin1", "latin-1", "iso-8859-1", "iso8859-1"})
        if (equalsIgnoringCase(name, n))
            return Encoding::Latin1;
    for (std::string_view n : {"cp1252", "windows-1252"})
        if (equalsIgnoringCase(name, n))
            return Encoding::Cp1252;
    return std::nullopt;
}

const char* encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return "utf-8";
    case Encoding::Latin1:
        return "latin1";
    case Encoding::Cp1252:
        return "cp1252";
    case Encoding::Cp437:
        return "cp437";
    case Encoding::Cp850:
        return "cp850";
    }
    // This line is reached only for a value outside the enumerators, since each listed one returns
    // above.
    return "";
}

std::uint32_t byteToUnicode(unsigned char byte, Encoding encoding)
{
    if (byte < 0x80)
        return byte;
    // Utf8 and Cp1252 both take the default, so a stray byte in UTF-8 text reads as cp1252.
    switch (encoding) {
    case Encoding::Latin1:
        return byte;
    case Encoding::Cp437:
        return kCp437High[byte - 0x80];
    case Encoding::Cp850:
        return kCp850High[byte - 0x80];
    default:
        return cp1252ToUnicode(byte);
    }
}

std::uint32_t cp1252ToUnicode(unsigned char byte)
{
    if (byte < 0x80 || byte > 0x9F)
        return byte;
    const std::uint16_t mapped = kCp1252High[byte - 0x80];
    // The five undefined slots hold 0, so those bytes come back unchanged, which is the code point
    // Latin-1 would give.
    return mapped ? mapped : byte;
}

unsigned char unicodeToCp1252(std::uint32_t codePoint)
{
    // Below 0x80 and in 0xA0-0xFF, cp1252 bytes equal their code points; only 0x80-0x9F need the
    // table search.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    for (unsigned i = 0; i < 32; ++i) {
        // An undefined slot stands for its own C1 code point, so what cp1252ToUnicode returns for
        // those bytes maps back to the same byte.
        const std::uint32_t mapped = kCp1252High[i] ? kCp1252High[i] : 0x80 + i;
        if (mapped == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

void appendUtf8(std::uint32_t cp, std::string& out)
{
    // For example, 0xE9 is below 0x800 and becomes 0xC0 | 3 = 0xC3 followed by 0x80 | 0x29 = 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t decodeUtf8(std::string_view text, std::uint32_t& codePoint)
{
    if (text.empty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = p[0];
    std::size_t length;
    std::uint32_t cp;
    std::uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // For example, E2 82 AC gives 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C
        // = 0x20AC; that value passes the 0x800 minimum, so 3 is returned.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The minimum check rejects overlong three- and four-byte forms, such as E0 80 80, which the
    // lead ranges alone let through.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    codePoint = cp;
    return length;
}

void appendAsUtf8(std::string_view bytes, Encoding encoding, std::string& out)
{
    while (!bytes.empty()) {
        // The ASCII run is copied in one append, so per-byte work is left for the non-ASCII bytes
        // alone.
        const std::size_t plain = findNonAsciiOrNul(bytes);
        out.append(bytes.data(), plain);
        bytes.remove_prefix(plain);
        if (bytes.empty())
            break;
        const auto byte = static_cast<unsigned char>(bytes.front());
        std::uint32_t cp = 0;
        // NUL is kept away from decodeUtf8, which would accept it as a one-byte sequence; in the
        // else branch it maps to code point 0 and is written back as a single NUL, so the output
        // is the same.
        const std::size_t length = encoding == Encoding::Utf8 && byte != 0 ? decodeUtf8(bytes, cp) : 0;
        if (length > 0) {
            out.append(bytes.data(), length);
            bytes.remove_prefix(length);
        } else {
            // Latin-1 read as cp1252 (see Encoding), the DOS code pages as themselves.
            appendUtf8(encoding == Encoding::Cp437 || encoding == Encoding::Cp850 ? byteToUnicode(byte, encoding)
                                                                                  : cp1252ToUnicode(byte),
                       out);
            bytes.remove_prefix(1);
        }
    }
}

std::size_t findNonAsciiOrNul(std::string_view text)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the sign bits mark bytes >= 0x80.
    const __m128i zero = _mm_setzero_si128();
    // ORing each byte with its compare-to-zero result sets the sign bit for NUL as well, so one
    // movemask catches both stopping cases. On a hit the loop breaks and the narrower loops below
    // find the exact byte.
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (_mm_movemask_epi8(_mm_or_si128(block, _mm_cmpeq_epi8(block, zero))) != 0)
            break;
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // Eight bytes at a time: a high bit set, or a zero byte, stops the run.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // (word - kOnes) & ~word sets a byte's high bit when that byte is zero, since 0x00 - 0x01
        // borrows to 0xFF, and ORing in word adds bytes >= 0x80. This test only shows that a stop
        // lies somewhere in the word; the byte loop below finds which byte.
        if ((word | ((word - kOnes) & ~word)) & kHighs)
            break;
    }
    // This loop covers the last 0-7 bytes, plus the block in which a wider loop saw a stop.
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 || byte == 0)
            return i;
    }
    return text.size();
}

}  // namespace pgn_text
