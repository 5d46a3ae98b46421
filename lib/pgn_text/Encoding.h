#pragma once
// The text encodings PGN files come in, and the conversions between them and
// UTF-8: one table for every reader and writer of PGN text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pgn_text {

// Reading Latin1 and Cp1252 differ only in 0x80-0x9F: Latin-1 has control
// codes there, cp1252 letters and signs. Writing, Latin1 lacks those. Cp437
// and Cp850 are the code pages of DOS, in which older collections were made
// ("ä" is 0x84, "é" 0x82); they are read only.
enum class Encoding { Utf8, Latin1, Cp1252, Cp437, Cp850 };

// Accepts the usual spellings: utf8/utf-8, latin1/iso-8859-1, cp1252/windows-1252,
// cp437/ibm437/437, cp850/ibm850/850.
std::optional<Encoding> parseEncoding(std::string_view name);
// Its name as parseEncoding() reads it: "utf-8", "latin1", "cp1252", "cp437", "cp850".
const char* encodingName(Encoding encoding);

// Code point of a byte >= 0x80 of 8-bit text in this encoding (UTF-8's stray
// bytes read as cp1252).
std::uint32_t byteToUnicode(unsigned char byte, Encoding encoding);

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

// Appends `bytes` read in `encoding` as UTF-8. In UTF-8 text a byte that
// starts no valid sequence reads as cp1252, so a file of mixed encodings
// keeps its letters; 8-bit text reads as cp1252 (see Encoding).
void appendAsUtf8(std::string_view bytes, Encoding encoding, std::string& out);

// Position of the first byte that is not plain printable-or-control ASCII,
// i.e. a byte >= 0x80 or a NUL byte; text.size() when there is none.
std::size_t findNonAsciiOrNul(std::string_view text);

}  // namespace pgn_text
