/*
 * Guesses a text's encoding from its non-ASCII bytes. It skips ASCII and NUL bytes and decodes
 * each UTF-8 sequence it finds. Any invalid sequence means cp1252, unless it is only cut off by
 * the text's end. Valid sequences alone mean UTF-8.
 */
#include "pgn_text/EncodingSniff.h"

#include "pgn_text/ByteSearch.h"

namespace pgntext {

namespace {

// Whether `text` is the start of a UTF-8 sequence that the end cut off.
bool cutSequence(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    // Only C2–DF, E0–EF and F0–F4 can lead a sequence. Continuation bytes, C0, C1 and F5–FF get
    // length 0, so they are never taken as cut.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // For example, a lone "\xC3" at the end has length 2 but size 1. It is cut if every byte after
    // the lead is a continuation byte.
    if (length == 0 || text.size() >= length)
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    return true;
}

}  // namespace

std::optional<Encoding> sniffEncoding(std::string_view text)
{
    // All-ASCII text is recognized in one quick pass.
    if (!hasHighByte(text.data(), text.data() + text.size()))
        return std::nullopt;
    bool sawSequence = false;
    while (!text.empty()) {
        text.remove_prefix(findNonAsciiOrNul(text));
        if (text.empty())
            break;
        if (text.front() == '\0') {
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t length = decodeUtf8(text, cp);
        if (length == 0) {
            // A cut sequence ends the search. The result then rests on the sequences before it,
            // and with none the next block decides.
            if (!cutSequence(text))
                return Encoding::Cp1252;
            break;
        }
        sawSequence = true;
        text.remove_prefix(length);
    }
    return sawSequence ? std::optional<Encoding>(Encoding::Utf8) : std::nullopt;
}

}  // namespace pgntext
