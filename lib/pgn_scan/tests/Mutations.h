#pragma once
// Random changes to real games, the way published PGN files differ from one
// another: tags reordered and added, several tags on a line, escapes and
// stray quotes, comments of every kind (open ones included), CR LF, junk
// before the first game, a byte-order mark, Latin-1 text, a truncated end.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/pgn_scan/Query.h"

#include <random>
#include <string>
#include <vector>

namespace mutate {

// The games of `bytes` (a PGN file) as separate texts.
std::vector<std::string> gameTexts(const std::string& bytes);

// A file made of some of `games`, each changed at random.
std::string mutatedFile(const std::vector<std::string>& games, std::mt19937& random);

// A query of one to three random conditions of every kind, its texts taken
// from the values of `games` where that helps them match.
pgn_scan::Query randomQuery(const std::vector<pgn_scan::GameRecord>& games, std::mt19937& random);

}  // namespace mutate
