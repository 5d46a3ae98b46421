#pragma once
// Vector searches over raw bytes: the scan's only look at move text, and
// the encoding sniff's look for letters outside ASCII.

#include <cstddef>

namespace pgn_text {

// First byte in [from, end) equal to one of a, b, c, d (repeat one to look for
// fewer), or `end`. NUL bytes are ordinary bytes. Reads nothing outside
// [from, end). Uses the widest vectors the processor has.
const char* findAnyOf4(const char* from, const char* end, char a, char b, char c, char d);

// Whether [from, end) holds a byte >= 0x80.
bool hasHighByte(const char* from, const char* end);

}  // namespace pgn_text
