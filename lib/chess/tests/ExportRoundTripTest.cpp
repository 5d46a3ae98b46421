// The export form held to pgn-extract: each game of a file as we write it and
// as the file has it, both put through pgn-extract, come out the same: tags,
// moves, glyphs and variations exactly, and every word of the comments (a
// game keeps one comment after a move: two in a row, or one after the move's
// variations, join the one after the move, which may put its words before
// those of the variations).
#include "testing/ExternalPrograms.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace chess::testing {

namespace {

using namespace testkit;

std::string outputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// pgn-extract's export of a file, glyphs and variations kept.
std::string extracted(const std::string& program, const std::string& file, const std::string& options)
{
    return outputOf("'" + program + "' -s --nofauxep --allownullmoves -w80 " + options + " '" + file + "' 2>/dev/null");
}

// The words of a game's comments, sorted.
std::vector<std::string> commentWords(const std::string& game)
{
    std::vector<std::string> words;
    for (std::size_t open = game.find('{'); open != std::string::npos; open = game.find('{', open + 1)) {
        const std::size_t close = game.find('}', open);
        std::istringstream comment(game.substr(open + 1, close - open - 1));
        for (std::string word; comment >> word;)
            words.push_back(word);
        open = close;
    }
    std::sort(words.begin(), words.end());
    return words;
}

// The games of pgn-extract's output, one text each.
std::vector<std::string> gamesOf(const std::string& text)
{
    std::vector<std::string> games;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t next = text.find("\n[Event ", start);
        next = next == std::string::npos ? text.size() : next + 1;
        games.push_back(text.substr(start, next - start));
        start = next;
    }
    return games;
}

class ExportRoundTrip : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ExportRoundTrip, SameGameAsTheSourceThroughPgnExtract)
{
    const std::string program = pgnExtractProgram();
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";
    const std::string text = readFile(sourceFile(GetParam()));
    // The source's games in UTF-8, as ours are written, and ours; games we
    // cannot read whole are left out of both.
    std::string sources, ours;
    GameReader reader(text, encodingOf(text));
    Game game;
    std::size_t offset = 0;
    bool pending = false;
    const auto takeSource = [&](std::size_t end) {
        if (pending)
            pgn_text::appendAsUtf8(std::string_view(text).substr(offset, end - offset), encodingOf(text), sources);
        if (pending && sources.back() != '\n')
            sources += '\n';
        if (pending)
            sources += '\n';
    };
    int games = 0;
    while (reader.next(game)) {
        takeSource(reader.gameOffset());
        offset = reader.gameOffset();
        pending = !game.error;
        if (game.error)
            continue;
        ours += writeGame(game);
        ++games;
    }
    takeSource(text.size());
    ASSERT_GT(games, 0);

    TempFolder folder;
    const std::string sourceFile = folder.write("source.pgn", sources);
    const std::string ourFile = folder.write("ours.pgn", ours);
    for (const bool comments : {false, true}) {
        SCOPED_TRACE(comments ? "the words of the comments" : "without comments");
        const std::string options = comments ? "" : "-C";
        const std::vector<std::string> expected = gamesOf(extracted(program, sourceFile, options));
        const std::vector<std::string> written = gamesOf(extracted(program, ourFile, options));
        ASSERT_EQ(written.size(), std::size_t(games));
        ASSERT_EQ(expected.size(), written.size());
        int differing = 0;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const bool same =
                comments ? commentWords(written[i]) == commentWords(expected[i]) : written[i] == expected[i];
            if (!same && ++differing <= 3)
                ADD_FAILURE() << "game " << i + 1 << " differs\nsource:\n" << expected[i] << "ours:\n" << written[i];
        }
        EXPECT_EQ(differing, 0);
    }
}

// Comments, glyphs, variations and set-up starts (the van Reek files, one in
// Latin-1), variations in a large file, mate problems from FEN, a null move.
INSTANTIATE_TEST_SUITE_P(Sources, ExportRoundTrip,
                         ::testing::Values("vanreek_world_matches.pgn", "vanreek_dortmund.pgn", "twic0920.pgn",
                                           "pychess_mate_in_2.pgn", "kasparov_deep_blue1997.pgn",
                                           "anastasian_lewis2016.pgn"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace chess::testing
