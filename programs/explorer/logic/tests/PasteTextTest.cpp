// Text pasted into the explorer: a position in FEN, games in PGN, or neither,
// each said plainly; pasted games held to pgn-extract's reading of the file.
#include "programs/explorer/logic/PasteText.h"

#include "testing/PgnExtract.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

TEST(PasteText, TellsAPositionFromGamesFromNeither)
{
    struct Case {
        const char* text;
        PasteKind kind;
        std::size_t games;
        const char* said;  // the position's FEN, or words of the error; empty: none
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", PasteKind::Position, 0,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        // Blanks, a line end and a byte order mark as clipboards bring them; the counters left out.
        {"\xEF\xBB\xBF  4k3/8/8/8/8/8/8/4K3 w - -\r\n", PasteKind::Position, 0, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // An EPD line: its operations are not counters.
        {"4k3/8/8/8/8/8/3Q4/4K3 w - - bm Qd7+; id \"test 1\";", PasteKind::Position, 0,
         "4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", PasteKind::Nothing, 0,
         "The FEN does not read: text after the move number."},
        {"rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", PasteKind::Nothing, 0,
         "The FEN does not read: Black has no king."},
        {"4k3/8/8/8/8/8/8/4K3 x", PasteKind::Nothing, 0, "'x' is not w or b"},
        {"1. e4 e5 2. Nf3 Nc6", PasteKind::Games, 1, ""},
        {"e4 c5", PasteKind::Games, 1, ""},
        {"[White \"A\"]\n[Black \"B\"]\n\n1. d4 d5 1/2-1/2\n\n[White \"C\"]\n\n1. c4 *\n", PasteKind::Games, 2, ""},
        {"[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n[SetUp \"1\"]\n", PasteKind::Games, 1, ""},
        // A game kept as far as it reads, and where it stops said.
        {"[White \"A\"]\n\n1. e4 e5\n2. Ke3 *\n\n[White \"B\"]\n\n1. d4 *\n", PasteKind::Games, 2,
         "Game 1 stops at line 4: "},
        {"1/2-1/2", PasteKind::Nothing, 0, "neither a position in FEN nor games in PGN"},
        {"Kasparov was the world champion", PasteKind::Nothing, 0, "neither"},
        {"  \n\t", PasteKind::Nothing, 0, "neither"},
        {"8/8", PasteKind::Nothing, 0, "neither"},
    };
    for (const Case& c : cases) {
        const PasteResult read = readPaste(c.text);
        EXPECT_EQ(read.kind, c.kind) << c.text;
        EXPECT_EQ(read.games.size(), c.games) << c.text;
        EXPECT_EQ(bool(read.position), c.kind == PasteKind::Position) << c.text;
        if (read.position)
            EXPECT_EQ(read.position->fen(), c.said);
        else
            EXPECT_NE(read.error.find(c.said), std::string::npos) << c.text << ": " << read.error;
        EXPECT_EQ(read.error.empty(), read.position || !*c.said) << c.text << ": " << read.error;
    }
    // The game that stops keeps what it read.
    const PasteResult stops = readPaste(cases[10].text);
    ASSERT_EQ(stops.games.size(), 2u);
    EXPECT_EQ(stops.games[0].mainLine().size(), 3u);
    EXPECT_EQ(stops.games[1].tag("White"), "B");
}

TEST(PasteText, PastedGamesAreTheGamesPgnExtractReads)
{
    const std::string program = testkit::pgnExtractProgram();
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";
    // Games from set-up positions, and games from the start.
    for (const char* name : {"pychess_mate_in_2.pgn", "tarrasch7games.pgn"}) {
        const std::string file = testkit::sourceFile(name);
        const PasteResult read = readPaste(testkit::readFile(file));
        const testkit::ExtractRun theirs = testkit::runPgnExtract(program, file);
        ASSERT_EQ(read.kind, PasteKind::Games) << name;
        EXPECT_EQ(read.error, "") << name;
        ASSERT_EQ(read.games.size(), theirs.games.size()) << name;
        for (std::size_t i = 0; i < read.games.size(); ++i) {
            const chess::Game& game = read.games[i];
            const std::string placement = game.nodes[std::size_t(game.mainLine().back())].position.placement();
            EXPECT_EQ(placement, theirs.games[i].finalFen.substr(0, theirs.games[i].finalFen.find(' ')))
                << name << " game " << i + 1;
        }
    }
}
