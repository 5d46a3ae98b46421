/*
 * Folds UTF-8 text for case-blind matching, one code point at a time. ASCII bytes are lowered in
 * place. Other sequences are decoded with decodeUtf8 and then dropped (combining marks), replaced
 * by a non-empty kLatinFold entry, or passed through lowerOther and re-encoded with appendUtf8.
 * Bytes that do not decode are copied unchanged, one at a time.
 */
#include "lib/pgn_text/TextFold.h"

#include "lib/pgn_text/Encoding.h"

namespace pgn_text {

namespace {

// U+00C0..U+017F; an empty entry keeps the character.
constexpr const char* kLatinFold[0xC0] = {
    "a", "a", "a",  "a", "a", "a", "ae", "c",  "e", "e", "e",  "e",  "i", "i", "i",  "i",  "d", "n", "o",  "o",
    "o", "o", "o",  "",  "o", "u", "u",  "u",  "u", "y", "th", "ss", "a", "a", "a",  "a",  "a", "a", "ae", "c",
    "e", "e", "e",  "e", "i", "i", "i",  "i",  "d", "n", "o",  "o",  "o", "o", "o",  "",   "o", "u", "u",  "u",
    "u", "y", "th", "y", "a", "a", "a",  "a",  "a", "a", "c",  "c",  "c", "c", "c",  "c",  "c", "c", "d",  "d",
    "d", "d", "e",  "e", "e", "e", "e",  "e",  "e", "e", "e",  "e",  "g", "g", "g",  "g",  "g", "g", "g",  "g",
    "h", "h", "h",  "h", "i", "i", "i",  "i",  "i", "i", "i",  "i",  "i", "i", "ij", "ij", "j", "j", "k",  "k",
    "k", "l", "l",  "l", "l", "l", "l",  "l",  "l", "l", "l",  "n",  "n", "n", "n",  "n",  "n", "n", "n",  "n",
    "o", "o", "o",  "o", "o", "o", "oe", "oe", "r", "r", "r",  "r",  "r", "r", "s",  "s",  "s", "s", "s",  "s",
    "s", "s", "t",  "t", "t", "t", "t",  "t",  "u", "u", "u",  "u",  "u", "u", "u",  "u",  "u", "u", "u",  "u",
    "w", "w", "y",  "y", "y", "z", "z",  "z",  "z", "z", "z",  "s",
};

// Only the ranges tested below change. Every other code point, already-lower letters included,
// comes back as it was.
std::uint32_t lowerOther(std::uint32_t cp)
{
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2)
        return cp + 0x20;  // Greek capitals
    if (cp == 0x401 || cp == 0x451)
        return 0x435;  // Ё, ё read as е
    if (cp >= 0x410 && cp <= 0x42F)
        return cp + 0x20;  // Cyrillic capitals
    // Capitals in 0x400..0x40F map 0x50 higher. 0x401 never reaches this line, having been taken
    // by the Ё check above.
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 0x50;
    return cp;
}

}  // namespace

void foldText(std::string_view text, std::string& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            // Only A-Z change; every other ASCII byte, NUL included, is copied as it is.
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t length = decodeUtf8(text.substr(i), cp);
        // A zero length means the bytes at i do not start a valid sequence. The lead byte alone is
        // copied, and decoding restarts at the next byte.
        if (length == 0) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        i += length;
        if (cp >= 0x300 && cp <= 0x36F)
            continue;  // combining accents
        // An empty entry falls through to appendUtf8, which re-encodes the code point unchanged,
        // since lowerOther leaves 0xC0..0x17F alone.
        if (cp >= 0xC0 && cp <= 0x17F && *kLatinFold[cp - 0xC0] != '\0') {
            out += kLatinFold[cp - 0xC0];
            continue;
        }
        appendUtf8(lowerOther(cp), out);
    }
}

}  // namespace pgn_text
