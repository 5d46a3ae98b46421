#include "Transcoder.h"

namespace book {

void Transcoder::setInput(Encoding input)
{
    input_ = input;
    resolve_ = nullptr;
}

void Transcoder::setInputResolver(std::function<Encoding()> resolve)
{
    resolve_ = std::move(resolve);
}

Encoding Transcoder::input()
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
    case Encoding::Utf8:
        appendUtf8(cp, out);
        return;
    case Encoding::Latin1:
        if (cp < 0x100) {
            out += static_cast<char>(cp);
            return;
        }
        break;
    case Encoding::Cp1252:
        if (const unsigned char byte = unicodeToCp1252(cp)) {
            out += static_cast<char>(byte);
            return;
        }
        break;
    }
    out += '?';
    ++replaced;
}

std::size_t Transcoder::append(std::string& out, std::string_view text)
{
    std::size_t replaced = 0;
    while (!text.empty()) {
        const std::size_t plain = findNonAsciiOrNul(text);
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
        const Encoding in = input();
        if (in == output_ && in != Encoding::Utf8) {
            out += text.front();     // same 8-bit table: nothing to convert
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = 1;
        if (in == Encoding::Utf8) {
            length = decodeUtf8(text, cp);
            if (length == 0) {       // invalid byte: one '?' for it
                out += '?';
                ++replaced;
                text.remove_prefix(1);
                continue;
            }
        } else {
            cp = in == Encoding::Cp1252 ? cp1252ToUnicode(byte) : byte;
        }
        if (in == Encoding::Utf8 && output_ == Encoding::Utf8)
            out.append(text.data(), length);
        else
            appendCodePoint(out, cp, replaced);
        text.remove_prefix(length);
    }
    return replaced;
}

}  // namespace book
