#pragma once
// How a PGN file writes its text: its encoding and its line ends, so that a
// game written into it reads like the games around it.

#include "lib/pgn_text/Encoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace pgn_save {

struct FileLayout {
    pgn_text::Encoding encoding = pgn_text::Encoding::Utf8;
    bool crlf = false;
};

// The encoding and line end of a file's text, from its bytes (a sample of its
// start will do): the encoding as every reader here decides it
// (pgn_text/EncodingSniff.h), UTF-8 for text all in ASCII; CR LF when its
// first line ends so.
FileLayout layoutOf(std::string_view bytes);

// UTF-8 text with LF line ends (as chess::writeGame gives it) in the layout's
// encoding and line ends. Nothing when a character has no byte in that
// encoding or the text is not UTF-8; `error` then names it.
std::optional<std::string> encodeFor(std::string_view utf8Text, const FileLayout& layout, std::string& error);

}  // namespace pgn_save
