/*
 * Converts a byte string to UTF-8, copying runs of ASCII unchanged. In Latin1 mode each other byte
 * becomes one code point, taken from the table for 0x80 to 0x9F and as itself above that, and
 * appendCodePoint encodes it. In Utf8 mode a valid sequence is copied verbatim. An invalid byte
 * becomes one U+FFFD and the scan resumes at the next byte.
 */
#include "Encoding.h"

#include <cstdint>

namespace chess {

namespace {

// cp1252's letters and signs in 0x80-0x9F; the five it leaves undefined read
// as Latin-1 (their C1 code points).
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendCodePoint(std::string& out, std::uint32_t c)
{
    // Picks 1 to 4 bytes by range; U+00E9 becomes 0xC3 0xA9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at the start of `text`, 0 if there is none
// (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t validSequence(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t c = 0;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 would
    // exceed U+10FFFF, so all of them are refused here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (byte(i) & 0x3F);
    }
    // The minimum catches overlong longer forms: E0 80 80 decodes to 0, below 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void appendUtf8(std::string& out, std::string_view bytes, Encoding encoding)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain ASCII runs go over whole.
        std::size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i == bytes.size())
            break;
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (encoding == Encoding::Latin1) {
            // Bytes 0x80 to 0x9F index the table at byte minus 0x80; bytes 0xA0 and up equal their
            // code points.
            appendCodePoint(out, byte < 0xA0 ? kCp1252High[byte - 0x80] : byte);
            ++i;
        } else if (const std::size_t length = validSequence(bytes.substr(i))) {
            out.append(bytes.data() + i, length);
            i += length;
        } else {
            // A cut-off sequence such as E2 82 followed by 'a' yields two replacements, because
            // the stray continuation byte 82 fails as a lead.
            appendCodePoint(out, 0xFFFD);
            ++i;
        }
    }
}

} // namespace chess
