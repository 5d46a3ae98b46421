#pragma once
// Reads the games of one source PGN file, split by the common rule
// (pgn_text/GameSplitter.h), into what the database keeps of them.

#include "lib/book/PgnGame.h"
#include "lib/pgn_text/GameSplitter.h"
#include "lib/pgn_text/LineReader.h"

#include <functional>
#include <string>

namespace book {

class SourceGameReader {
public:
    enum class Outcome { Finished, Stopped, Failed };

    // `lineEnd` joins the lines of the move text. Of the tags other than the
    // eight roster tags only SetUp and FEN are kept, or all with `allTags`.
    explicit SourceGameReader(std::string lineEnd, bool allTags = false)
        : lineEnd_(std::move(lineEnd)), allTags_(allTags)
    {}

    // Calls `onGame` for each game as it completes; `onGame` returns false to
    // stop reading. Failed means a read error (see pgn_text::LineReader::error).
    Outcome readAll(pgn_text::LineReader& lines, const std::function<bool(PgnGame&)>& onGame);

private:
    void startGame(std::uint64_t line);
    void addTags(const std::vector<pgn_text::TagView>& tags);
    void addMoveLine(std::string_view line);

    std::string lineEnd_;
    bool allTags_;
    pgn_text::GameSplitter splitter_;
    PgnGame game_;
    std::string escaped_;
    std::size_t tagBytes_ = 0;
};

}  // namespace book
