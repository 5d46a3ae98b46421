/*
 * Works out a PGN file's encoding and line end from its bytes, and turns UTF-8 text with LF line
 * ends into that layout for writing. ASCII passes through, with a CR put before each LF when the
 * file uses CR LF. Other characters are copied as they are for UTF-8, or are mapped through a byte
 * table built from the decoder's own byte-to-code-point mapping. A character with no byte fails
 * the whole text.
 */
#include "lib/pgn_save/FileLayout.h"

#include "lib/pgn_text/EncodingSniff.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace pgn_save {

namespace {

using pgn_text::Encoding;

std::string codePointName(std::uint32_t codePoint)
{
    char name[16];
    // At least four hex digits: 0xE9 gives "U+00E9", 0x1F600 gives "U+1F600".
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

// The byte of each code point an 8-bit encoding has past ASCII, by reading its table backwards.
class EightBitTable {
public:
    explicit EightBitTable(Encoding encoding)
    {
        // Each byte above ASCII is decoded once. byteOf searches this list from 0x80 up, so if two
        // bytes decode to one code point, the lower byte is written.
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            codePoints_[std::size_t(byte - 0x80)] = pgn_text::byteToUnicode(static_cast<unsigned char>(byte), encoding);
    }
    // 0 when the encoding has no byte for it.
    unsigned char byteOf(std::uint32_t codePoint) const
    {
        for (std::size_t i = 0; i < codePoints_.size(); ++i)
            if (codePoints_[i] == codePoint)
                return static_cast<unsigned char>(0x80 + i);
        // 0 can mean "none" because every byte found is 0x80 or more.
        return 0;
    }

private:
    std::array<std::uint32_t, 128> codePoints_{};
};

}  // namespace

FileLayout layoutOf(std::string_view bytes)
{
    FileLayout layout;
    layout.encoding = pgn_text::sniffEncoding(bytes).value_or(Encoding::Utf8);
    const std::size_t lineEnd = bytes.find('\n');
    // Only the first line is looked at. If its LF has a CR before it, the text is written with CR
    // LF throughout; a LF at byte 0, or no LF at all, means LF.
    layout.crlf = lineEnd != std::string_view::npos && lineEnd > 0 && bytes[lineEnd - 1] == '\r';
    return layout;
}

std::optional<std::string> encodeFor(std::string_view utf8Text, const FileLayout& layout, std::string& error)
{
    const std::optional<EightBitTable> table =
        layout.encoding == Encoding::Utf8 ? std::nullopt : std::optional<EightBitTable>(layout.encoding);
    std::string out;
    // A little room for growth, such as CRs added before LFs.
    out.reserve(utf8Text.size() + utf8Text.size() / 32);
    for (std::size_t at = 0; at < utf8Text.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8Text[at]);
        if (c < 0x80) {
            // A LF that already follows a CR in the text gets no second CR.
            if (c == '\n' && layout.crlf && (at == 0 || utf8Text[at - 1] != '\r'))
                out += '\r';
            out += char(c);
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        // A length of 0 means the bytes at `at` are not a UTF-8 sequence. The offset in the error
        // counts bytes of the given text, not of the file.
        const std::size_t length = pgn_text::decodeUtf8(utf8Text.substr(at), codePoint);
        if (length == 0) {
            error = "the text is not valid UTF-8 at byte " + std::to_string(at);
            return std::nullopt;
        }
        if (!table) {
            // For a UTF-8 file, the sequence's bytes are copied unchanged.
            out.append(utf8Text.substr(at, length));
        } else if (const unsigned char byte = table->byteOf(codePoint)) {
            out += char(byte);
        } else {
            error = "\"" + std::string(utf8Text.substr(at, length)) + "\" (" + codePointName(codePoint) +
                    ") cannot be written in " + pgn_text::encodingName(layout.encoding) + ", the file's encoding";
            return std::nullopt;
        }
        at += length;
    }
    return out;
}

}  // namespace pgn_save
