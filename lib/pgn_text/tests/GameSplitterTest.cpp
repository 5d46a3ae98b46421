// The splitting rule on the table of cases every reader is held to.

#include "lib/pgn_text/GameSplitter.h"
#include "testing/GameSplitCases.h"

#include <gtest/gtest.h>

namespace {

// The games of `text`: from each game's first line to the next game's.
std::vector<std::string> split(const std::string& text)
{
    pgn_text::GameSplitter splitter;
    std::vector<std::size_t> starts;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        end = end == std::string::npos ? text.size() : end;
        if (end > start && text[end - 1] == '\r')
            --end;
        using Line = pgn_text::GameSplitter::Line;
        const Line role = splitter.next(std::string_view(text).substr(start, end - start), end - start > (1 << 20));
        if (role == Line::GameStart || role == Line::TaglessStart)
            starts.push_back(start);
        start = next;
    }
    std::vector<std::string> games;
    for (std::size_t i = 0; i < starts.size(); ++i)
        games.push_back(text.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : text.size()) - starts[i]));
    return games;
}

TEST(GameSplitter, TheTableOfCases)
{
    for (const testkit::GameSplitCase& c : testkit::gameSplitCases())
        EXPECT_EQ(split(c.text), c.games) << c.name;
}

TEST(GameSplitter, LinesItCannotReadWholeAreMoveTextButInAHeader)
{
    pgn_text::GameSplitter splitter;
    using Line = pgn_text::GameSplitter::Line;
    EXPECT_EQ(splitter.next("[Event \"A\"]"), Line::GameStart);
    EXPECT_EQ(splitter.next("[Annot", true), Line::Skipped);  // a reader that has the line's start
    EXPECT_EQ(splitter.next("", true), Line::Moves);          // one that has none of it
    EXPECT_EQ(splitter.next("[Site \"S\"]"), Line::GameStart);
}

}  // namespace
