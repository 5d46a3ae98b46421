#pragma once
// The 8-bit encodings the builder reads and writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace book {

enum class Encoding { Utf8, Latin1, Cp1252 };

// Accepts the usual spellings: utf8/utf-8, latin1/iso-8859-1, cp1252/windows-1252.
std::optional<Encoding> parseEncoding(std::string_view name);

// Code point of a byte >= 0x80 read as cp1252; the five bytes cp1252 leaves
// undefined read as Latin-1 (their C1 code points).
std::uint32_t cp1252ToUnicode(unsigned char byte);
// The cp1252 byte for a code point, or 0 when cp1252 lacks it.
unsigned char unicodeToCp1252(std::uint32_t codePoint);

// Decodes one UTF-8 sequence at the start of `text`. Returns its length and
// sets `codePoint`, or returns 0 for an invalid or incomplete sequence
// (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t decodeUtf8(std::string_view text, std::uint32_t& codePoint);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::uint32_t codePoint, std::string& out);

// Position of the first byte that is not plain printable-or-control ASCII,
// i.e. a byte >= 0x80 or a NUL byte; text.size() when there is none.
std::size_t findNonAsciiOrNul(std::string_view text);

}  // namespace book
