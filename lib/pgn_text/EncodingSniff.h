#pragma once
// Decides a file's encoding from its first text that is not ASCII, so that
// the scan stays one pass: valid UTF-8 there means UTF-8; else the 8-bit
// table the bytes beside ASCII letters point to. The DOS code pages put
// their letters in 0x80-0xA5, where cp1252 has signs, and cp1252 its letters
// in 0xC0-0xFF, where code page 437 draws boxes: more letters of the first
// kind than of the second (those that are letters in code page 850 too left
// out) mean DOS (cp1252's quotes and dashes, 0x91-0x92
// and 0x96-0x97, which stand beside letters too, are not counted, and
// 0x93-0x95 only between two letters). DOS is code page 850 when such a
// letter is one 850 has where 437 has boxes or Greek (0xB5-0xB7, 0xC6-0xC7,
// 0xD0-0xD8, 0xDE, 0xE0, 0xE2-0xED), else 437. Everything else is cp1252.

#include "lib/pgn_text/Encoding.h"

#include <optional>
#include <string_view>

namespace pgn_text {

// Nothing when `text` is all ASCII, or holds nothing but a sequence that its
// end cuts off (the next block decides).
std::optional<Encoding> sniffEncoding(std::string_view text);

// The 8-bit table of text that is not UTF-8, by the rule above.
Encoding eightBitEncodingOf(std::string_view text);

}  // namespace pgn_text
