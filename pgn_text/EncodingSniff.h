#pragma once
// Decides a file's encoding from its first text that is not ASCII, so that
// the scan stays one pass: valid UTF-8 there means UTF-8, anything else
// cp1252.

#include "pgn_text/Encoding.h"

#include <optional>
#include <string_view>

namespace pgntext {

// Nothing when `text` is all ASCII, or holds nothing but a sequence that its
// end cuts off (the next block decides).
std::optional<Encoding> sniffEncoding(std::string_view text);

}  // namespace pgntext
