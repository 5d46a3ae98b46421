/*
 * Converts text into the output encoding. Runs of plain ASCII are copied at once; each other byte
 * or UTF-8 sequence is decoded by the input encoding and written again, with '?' for what cannot
 * be carried. The input encoding may come from a resolver, which input() calls at most once and
 * then caches.
 */
#include "database_builder/Transcoder.h"

namespace book {

void Transcoder::setInput(pgntext::Encoding input)
{
    input_ = input;
    // A set encoding wins over any resolver given earlier.
    resolve_ = nullptr;
}

void Transcoder::setInputResolver(std::function<pgntext::Encoding()> resolve)
{
    resolve_ = std::move(resolve);
}

pgntext::Encoding Transcoder::input()
{
    if (resolve_) {
        input_ = resolve_();
        resolve_ = nullptr;
    }
    return input_;
}

void Transcoder::appendCodePoint(std::string& out, std::uint32_t cp, std::size_t& replaced) const
{
    if (cp == 0) {
        out += '?';
        ++replaced;
        return;
    }
    switch (output_) {
    case pgntext::Encoding::Utf8:
        pgntext::appendUtf8(cp, out);
        return;
    case pgntext::Encoding::Latin1:
        // Latin-1 bytes equal the first 256 code points.
        if (cp < 0x100) {
            out += static_cast<char>(cp);
            return;
        }
        break;
    case pgntext::Encoding::Cp1252:
        // unicodeToCp1252 gives 0 for a missing letter, which fails this test.
        if (const unsigned char byte = pgntext::unicodeToCp1252(cp)) {
            out += static_cast<char>(byte);
            return;
        }
        break;
    case pgntext::Encoding::Cp437:  // read, never written
    case pgntext::Encoding::Cp850:
        break;
    }
    out += '?';
    ++replaced;
}

std::size_t Transcoder::append(std::string& out, std::string_view text)
{
    std::size_t replaced = 0;
    while (!text.empty()) {
        const std::size_t plain = pgntext::findNonAsciiOrNul(text);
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
        const pgntext::Encoding in = input();
        // When both sides are UTF-8, the text still needs decoding so that invalid sequences are
        // found.
        if (in == output_ && in != pgntext::Encoding::Utf8) {
            out += text.front();  // same 8-bit table: nothing to convert
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = 1;
        if (in == pgntext::Encoding::Utf8) {
            length = pgntext::decodeUtf8(text, cp);
            if (length == 0) {  // invalid byte: one '?' for it
                out += '?';
                ++replaced;
                text.remove_prefix(1);
                continue;
            }
        } else {
            cp = pgntext::byteToUnicode(byte, in);
        }
        // Valid UTF-8 going into UTF-8 keeps its original bytes. Otherwise, for example, the
        // Latin-1 byte 0xE9 becomes U+00E9 and then two UTF-8 bytes.
        if (in == pgntext::Encoding::Utf8 && output_ == pgntext::Encoding::Utf8)
            out.append(text.data(), length);
        else
            appendCodePoint(out, cp, replaced);
        text.remove_prefix(length);
    }
    return replaced;
}

}  // namespace book
