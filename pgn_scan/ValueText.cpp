/*
 * Turns a tag value's raw bytes into the UTF-8 text a user reads. Escapes are undone first. Then
 * ASCII and NUL bytes are copied, valid UTF-8 sequences are kept in a UTF-8 file, and every other
 * byte is re-encoded from cp1252.
 */
#include "ValueText.h"

#include "TagLineParser.h"
#include "TextEncoding.h"
#include "TextFold.h"

namespace pgnscan {

void decodeValue(std::string_view raw, Encoding encoding, std::string& out)
{
    std::string unescaped;
    std::string_view text = raw;
    // Only a value holding a backslash is unescaped into a copy; any other value is read in place.
    if (raw.find('\\') != std::string_view::npos) {
        unescapeValue(raw, unescaped);
        text = unescaped;
    }
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t plain = book::findNonAsciiOrNul(text.substr(i));
        out.append(text.data() + i, plain);
        i += plain;
        if (i >= text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0) {
            out += '\0';
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        // In a cp1252 file the length stays 0, so every high byte goes to the cp1252 branch. In a
        // UTF-8 file, a byte that starts no valid sequence, such as a lone 0xFF, becomes one
        // cp1252 character.
        const std::size_t length = encoding == Encoding::Utf8 ? book::decodeUtf8(text.substr(i), cp) : 0;
        if (length > 0) {
            out.append(text.data() + i, length);
            i += length;
        } else {
            book::appendUtf8(book::cp1252ToUnicode(byte), out);
            ++i;
        }
    }
}

}  // namespace pgnscan
