/*
 * Copies text into the output encoding. Runs of plain bytes are copied straight through, and any
 * other byte is converted through its code point. The input encoding is either set directly or
 * taken from a resolver the first time a non-plain byte is met, and is then cached.
 */
#include "lib/book/Transcoder.h"

namespace book {

void Transcoder::setInput(pgn_text::Encoding input)
{
    input_ = input;
    // A fixed input cancels any pending resolver, so input() will not call it later.
    resolve_ = nullptr;
}

void Transcoder::setInputResolver(std::function<pgn_text::Encoding()> resolve)
{
    resolve_ = std::move(resolve);
}

pgn_text::Encoding Transcoder::input()
{
    // The resolver runs at most once; clearing it leaves the result cached in input_.
    if (resolve_) {
        input_ = resolve_();
        resolve_ = nullptr;
    }
    return input_;
}

void Transcoder::appendCodePoint(std::string& out, std::uint32_t cp, std::size_t& replaced) const
{
    // NUL is always replaced, even for outputs that could encode it.
    if (cp == 0) {
        out += '?';
        ++replaced;
        return;
    }
    switch (output_) {
    case pgn_text::Encoding::Utf8:
        pgn_text::appendUtf8(cp, out);
        return;
    case pgn_text::Encoding::Latin1:
        // Latin-1 holds exactly the code points below 0x100. For example, U+00E4 becomes the byte
        // 0xE4, while U+20AC falls through to '?'.
        if (cp < 0x100) {
            out += static_cast<char>(cp);
            return;
        }
        break;
    case pgn_text::Encoding::Cp1252:
        if (const unsigned char byte = pgn_text::unicodeToCp1252(cp)) {
            out += static_cast<char>(byte);
            return;
        }
        break;
    case pgn_text::Encoding::Cp437:  // read, never written
    case pgn_text::Encoding::Cp850:
        break;
    }
    out += '?';
    ++replaced;
}

std::size_t Transcoder::append(std::string& out, std::string_view text)
{
    std::size_t replaced = 0;
    while (!text.empty()) {
        const std::size_t plain = pgn_text::findNonAsciiOrNul(text);
        out.append(text.data(), plain);
        text.remove_prefix(plain);
        if (text.empty())
            break;
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte == 0) {
            appendCodePoint(out, 0, replaced);
            text.remove_prefix(1);
            continue;
        }
        // This point is reached only after the leading run has been copied and the byte is not
        // NUL, so the resolver is delayed until such a byte appears.
        const pgn_text::Encoding in = input();
        // Identical 8-bit encodings copy the byte untouched, with no lookup and no replacement.
        if (in == output_ && in != pgn_text::Encoding::Utf8) {
            out += text.front();  // same 8-bit table: nothing to convert
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = 1;
        if (in == pgn_text::Encoding::Utf8) {
            length = pgn_text::decodeUtf8(text, cp);
            if (length == 0) {  // invalid byte: one '?' for it
                out += '?';
                ++replaced;
                text.remove_prefix(1);
                continue;
            }
        } else {
            cp = pgn_text::byteToUnicode(byte, in);
        }
        // UTF-8 to UTF-8 copies the validated bytes unchanged instead of re-encoding cp.
        if (in == pgn_text::Encoding::Utf8 && output_ == pgn_text::Encoding::Utf8)
            out.append(text.data(), length);
        else
            appendCodePoint(out, cp, replaced);
        text.remove_prefix(length);
    }
    return replaced;
}

}  // namespace book
