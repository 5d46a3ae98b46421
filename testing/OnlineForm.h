#pragma once
// Games as online-play sites export them, made from any PGN text: UTCDate,
// UTCTime, TimeControl and Termination tags, "?" for a rating not known, and
// a clock and an evaluation in a comment after every main-line move.

#include <string>
#include <string_view>

namespace testkit {

std::string onlineForm(std::string_view pgn);

}  // namespace testkit
