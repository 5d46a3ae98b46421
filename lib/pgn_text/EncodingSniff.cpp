/*
 * Guesses the encoding of a text sample. Pure ASCII gives no answer, and text whose every
 * non-ASCII byte belongs to a valid UTF-8 sequence gives Utf8. Any other text goes to
 * eightBitEncodingOf, which weighs bytes next to ASCII letters to choose among Cp1252, Cp437 and
 * Cp850. A sequence cut off by the end of the sample does not count against UTF-8.
 */
#include "lib/pgn_text/EncodingSniff.h"

#include "lib/pgn_text/ByteSearch.h"

namespace pgn_text {

namespace {

// Whether `text` is the start of a UTF-8 sequence that the end cut off.
bool cutSequence(std::string_view text)
{
    // text must be non-empty; sniffEncoding calls this only after finding a byte there.
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // For example, text ending in E2 82 needs 3 bytes but has 2, and 0x82 is a continuation byte,
    // so the sequence counts as cut.
    if (length == 0 || text.size() >= length)
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    return true;
}

bool asciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

Encoding eightBitEncodingOf(std::string_view text)
{
    std::size_t dos = 0, windows = 0, only850 = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            continue;
        // Only high bytes with an ASCII letter on at least one side are weighed; other high bytes
        // add to no tally.
        const bool before = i > 0 && asciiLetter(text[i - 1]);
        const bool after = i + 1 < text.size() && asciiLetter(text[i + 1]);
        if (!before && !after)
            continue;
        // Bytes in these ranges count toward the DOS pages, but those in 0x93-0x95 count only when
        // letters stand on both sides.
        if ((byte <= 0x90 || (byte >= 0x98 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5)) ||
            (byte >= 0x93 && byte <= 0x95 && before && after))
            ++dos;
        const bool letterIn850 = (byte >= 0xB5 && byte <= 0xB7) || byte == 0xC6 || byte == 0xC7 ||
                                 (byte >= 0xD0 && byte <= 0xD8) || byte == 0xDE || byte == 0xE0 ||
                                 (byte >= 0xE2 && byte <= 0xED);
        // A byte in the cp850 set counts only toward only850 and never toward windows. For
        // example, "M\xFCller" adds to windows alone and gives Cp1252, while "M\x81ller" adds to
        // dos alone and, with only850 at zero, gives Cp437.
        if (letterIn850)
            ++only850;
        else if (byte >= 0xC0)
            ++windows;
    }
    // Ties go to Cp1252, including a sample where no byte was weighed at all.
    if (dos <= windows)
        return Encoding::Cp1252;
    return only850 > 0 ? Encoding::Cp850 : Encoding::Cp437;
}

std::optional<Encoding> sniffEncoding(std::string_view text)
{
    if (!hasHighByte(text.data(), text.data() + text.size()))
        return std::nullopt;
    const std::string_view whole = text;
    bool sawSequence = false;
    while (!text.empty()) {
        text.remove_prefix(findNonAsciiOrNul(text));
        if (text.empty())
            break;
        // NUL bytes stop findNonAsciiOrNul but say nothing about the encoding, so the scan steps
        // over them.
        if (text.front() == '\0') {
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t length = decodeUtf8(text, cp);
        if (length == 0) {
            if (!cutSequence(text))
                return eightBitEncodingOf(whole);
            // A truncated sequence can only sit at the end, so the scan stops here; if no complete
            // sequence came before it, the result is nullopt.
            break;
        }
        sawSequence = true;
        text.remove_prefix(length);
    }
    return sawSequence ? std::optional<Encoding>(Encoding::Utf8) : std::nullopt;
}

}  // namespace pgn_text
