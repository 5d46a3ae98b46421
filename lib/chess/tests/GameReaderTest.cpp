// One game's PGN text read into a game: tags, the tree of moves with its
// comments and glyphs, encodings, and every kind of fault.
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "testing/GameSplitCases.h"

#include <gtest/gtest.h>

namespace chess {

namespace {

// The SAN of each node on the way from the start to `node`.
std::string pathTo(const Game& game, int node)
{
    // Walks parent links upward and prepends each SAN, stopping at node 0, so the root adds
    // nothing and a path to the root is the empty string. For example, the d6 of "(1... c5 2. Nf3
    // 2... d6)" gives "e4 c5 Nf3 d6".
    std::string path;
    for (; node > 0; node = game.nodes[std::size_t(node)].parent)
        path = game.nodes[std::size_t(node)].san + (path.empty() ? "" : " ") + path;
    return path;
}

std::string sanOf(const Game& game, int node)
{
    return game.nodes[std::size_t(node)].san;
}

// Returns a reference into game.nodes, so it is only usable while that game lives and its node
// vector is not grown.
const GameNode& node(const Game& game, int index)
{
    return game.nodes[std::size_t(index)];
}

}  // namespace

// Each case gives the whole text and the text of each game in it. A game's expected start is where
// its text is found, then moved past any blanks. The reader must report exactly these offsets, in
// this order, and no others.
TEST(GameReader, GamesBeginWhereEveryReaderSplitsThem)
{
    for (const testkit::GameSplitCase& c : testkit::gameSplitCases()) {
        std::vector<std::size_t> expected, starts;
        std::size_t at = 0;
        for (const std::string& text : c.games) {
            // The search starts at the previous game's match, so a later game is never matched at
            // a place before an earlier one.
            at = c.text.find(text, at);
            expected.push_back(c.text.find_first_not_of(" \t\r\n", at)); // the reader starts past blanks
        }
        GameReader reader(c.text);
        Game game;
        // The same Game object is filled again on each call, and gameOffset() refers to the game
        // that next() has just read.
        while (reader.next(game))
            starts.push_back(reader.gameOffset());
        EXPECT_EQ(starts, expected) << c.name;
    }
}

// Backslash escapes inside tag values are undone. Tags keep the order of the file, so Zeta stays
// before Alpha, and an empty value is kept.
TEST(GameReader, TagsInOrderWithEscapes)
{
    const Game game =
        readGame("[Event \"Open \\\"A\\\"\"]\n[Site \"C:\\\\games\"]\n[Zeta \"1\"]\n[Alpha \"\"]\n\n1. e4 1-0\n");
    ASSERT_FALSE(game.error) << game.error->message;
    const std::vector<std::pair<std::string, std::string>> tags = {
        {"Event", "Open \"A\""}, {"Site", "C:\\games"}, {"Zeta", "1"}, {"Alpha", ""}};
    EXPECT_EQ(game.tags, tags);
    EXPECT_EQ(game.tag("Site"), "C:\\games");
    // tag() gives "" both for a missing tag and for an empty one such as Alpha, so it cannot tell
    // the two apart.
    EXPECT_EQ(game.tag("Missing"), "");
    EXPECT_EQ(game.result, "1-0");
}

TEST(GameReader, EncodingsGiveUtf8)
{
    // "Ré€" in cp1252: é is 0xE9, € is 0x80.
    const std::string latin = "[White \"R\xE9\x80\"]\n\n1. e4 {caf\xE9} *\n";
    const Game fromLatin = readGame(latin, Encoding::Latin1);
    EXPECT_EQ(fromLatin.tag("White"), "R\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(node(fromLatin, 1).commentAfter, "caf\xC3\xA9");

    const std::string utf8 = "[White \"R\xC3\xA9\"]\n\n1. e4 {\xE2\x82\xAC} *\n";
    const Game fromUtf8 = readGame(utf8, Encoding::Utf8);
    EXPECT_EQ(fromUtf8.tag("White"), "R\xC3\xA9");
    EXPECT_EQ(node(fromUtf8, 1).commentAfter, "\xE2\x82\xAC");

    // A byte that starts no UTF-8 sequence reads as cp1252, as in every reader
    // here: the text stays valid UTF-8 and a file of mixed encodings keeps its letters.
    EXPECT_EQ(readGame(latin, Encoding::Utf8).tag("White"), "R\xC3\xA9\xE2\x82\xAC");
}

TEST(GameReader, MovesCommentsGlyphsAndVariationsFormATree)
{
    const Game game = readGame("[Event \"x\"]\n\n"
                               "{Opening} 1. e4 $1 {best by} {test} e5!? (1... c5 {Sicilian} 2. Nf3 (2. c3) 2... d6)\n"
                               "(1... e6) 2. Nf3 ; home\n"
                               "Nc6 3. Bb5 a6 ?! *\n");
    // The streamed message is only evaluated when the assertion fails, that is when error holds a
    // value.
    ASSERT_FALSE(game.error) << game.error->message;
    const std::vector<int> line = game.mainLine();
    // The main line starts with the root, node 0, so six moves give seven entries.
    ASSERT_EQ(line.size(), 7u);
    std::string main;
    for (std::size_t i = 1; i < line.size(); ++i)
        main += sanOf(game, line[i]) + " ";
    EXPECT_EQ(main, "e4 e5 Nf3 Nc6 Bb5 a6 ");

    const GameNode& e4 = node(game, line[1]);
    // A comment before the first move goes to that move's commentBefore. The two comments after e4
    // are joined with one space into "best by test".
    EXPECT_EQ(e4.commentBefore, "Opening");
    EXPECT_EQ(e4.commentAfter, "best by test");
    EXPECT_EQ(e4.nags, std::vector<int>{1});
    // The variations (1... c5) and (1... e6) replace e5, so they hang off e4 as later children, in
    // text order after the main continuation.
    ASSERT_EQ(e4.children.size(), 3u);
    EXPECT_EQ(sanOf(game, e4.children[0]), "e5");
    EXPECT_EQ(sanOf(game, e4.children[1]), "c5");
    EXPECT_EQ(sanOf(game, e4.children[2]), "e6");
    // "!?" after e5 is stored as glyph 5, and "?!" after a6, even with a space before it, as glyph
    // 6.
    EXPECT_EQ(node(game, e4.children[0]).nags, std::vector<int>{5});

    const GameNode& c5 = node(game, e4.children[1]);
    EXPECT_EQ(c5.commentAfter, "Sicilian");
    ASSERT_EQ(c5.children.size(), 2u);
    EXPECT_EQ(sanOf(game, c5.children[1]), "c3");
    const GameNode& nf3 = node(game, c5.children[0]);
    ASSERT_EQ(nf3.children.size(), 1u);
    // "2... d6" after the nested (2. c3) continues from Nf3, not from c3.
    EXPECT_EQ(pathTo(game, nf3.children[0]), "e4 c5 Nf3 d6");

    // The ";" comment runs to the end of its line and attaches to Nf3, which is line[3].
    EXPECT_EQ(node(game, line[3]).commentAfter, "home");
    EXPECT_EQ(node(game, line[6]).nags, std::vector<int>{6});
    EXPECT_EQ(game.result, "*");
    // Each node holds the position after its move.
    EXPECT_EQ(node(game, line[6]).position.fen(), "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4");
}

TEST(GameReader, TokensBesideTheMoves)
{
    struct Case {
        const char* text;
        const char* moves;  // the main line's SAN
        std::vector<int> lastNags;
    };
    const Case cases[] = {
        {"1. e4 d5 2. e5 f5 3. exf6 e.p. *", "e4 d5 e5 f5 exf6", {}},
        {"1.e4 e5 2.Nf3 *", "e4 e5 Nf3", {}},
        {"1. e4 1... e5 2 . Nf3 *", "e4 e5 Nf3", {}},
        {"%a line for other programs\n1. e4 *", "e4", {}},
        {"1. e4 += e5 +- *", "e4 e5", {18}},
        {"1. e4 e5 ! 2. Nf3 $0 $255 *", "e4 e5 Nf3", {0, 255}},
        {"1. e4 $1000 e5 $4294 *", "e4 e5", {4294}},
        // Long algebraic, as engines and other tools write it.
        {"1. e2e4 e7e5 2. g1f3 b8c6 3. f1c4 g8f6 4. e1g1 *", "e4 e5 Nf3 Nc6 Bc4 Nf6 O-O", {}},
        {"1. e2-e4 e7-e5 2. Ng1-f3 Nb8xc6 3. Bf1-c4 *", "e4 e5 Nf3 Nc6 Bc4", {}},
        {"1. O-O 1-0", "", {}},
        {"1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7 1-0", "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7#", {}},
    };
    for (const Case& c : cases) {
        const Game game = readGame(c.text);
        std::string moves;
        // Index 0, the root, has no SAN and is skipped.
        for (int index : game.mainLine())
            if (index)
                moves += (moves.empty() ? "" : " ") + sanOf(game, index);
        EXPECT_EQ(moves, c.moves) << c.text;
        EXPECT_EQ(node(game, game.mainLine().back()).nags, c.lastNags) << c.text;
    }
    // A leading UTF-8 byte order mark is skipped.
    EXPECT_FALSE(readGame("\xEF\xBB\xBF[Event \"x\"]\n\n1. e4 *").error);
    EXPECT_EQ(readGame("1. O-O 1-0").error->message, "O-O: a piece stands between king and rook");
}

TEST(GameReader, PromotionPiecesInEitherCase)
{
    const std::string start = "[SetUp \"1\"]\n[FEN \"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. ";
    // Long and short forms, with or without "=", and with the piece letter in either case, all
    // give the same move. The queen on b8 checks the king on e8 along the empty c8 and d8, hence
    // the "+".
    for (const char* move : {"b7b8q", "b7b8Q", "b8=q", "b8=Q", "b8Q", "b7-b8=q"}) {
        const Game game = readGame(start + move + " *");
        ASSERT_FALSE(game.error) << move << ": " << game.error->message;
        EXPECT_EQ(sanOf(game, 1), "b8=Q+") << move;
    }
    // A knight on b8 does not reach e8, so no check mark is added.
    EXPECT_EQ(sanOf(readGame(start + "b7b8n *"), 1), "b8=N");
    EXPECT_NE(readGame(start + "b7b8 *").error->message.find("must name its promotion piece"), std::string::npos);
}

TEST(GameReader, SetUpPositionNullMovesAndLongGames)
{
    const Game setUp =
        readGame("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 12\"]\n\n12... Kd7 13. e4 -- 14. e5 Z0 *");
    ASSERT_FALSE(setUp.error) << setUp.error->message;
    EXPECT_EQ(setUp.start().fen(), "4k3/8/8/8/8/8/4P3/4K3 b - - 0 12");
    const auto line = setUp.mainLine();
    ASSERT_EQ(line.size(), 6u);
    EXPECT_TRUE(node(setUp, line[3]).move.isNull());
    EXPECT_EQ(sanOf(setUp, line[5]), "--");
    // Trace: Kd7 (Black, move 12), e4, -- (Black, move 13), e5, Z0 (Black, move 14), so White is
    // to move in move 15. The half-move clock, reset by e5, stays 0 through the null move.
    EXPECT_EQ(node(setUp, line[5]).position.fen(), "8/3k4/8/4P3/8/8/8/4K3 w - - 0 15");

    // Far past any fixed window: 600 half-moves of knights going out and back.
    std::string text = "[Event \"long\"]\n\n";
    // 150 rounds of 4 half-moves make 600 moves; with the root, 601 main-line entries.
    for (int i = 0; i < 150; ++i)
        text += std::to_string(2 * i + 1) + ". Nf3 Nf6 " + std::to_string(2 * i + 2) + ". Ng1 Ng8\n";
    text += "1/2-1/2\n";
    const Game game = readGame(text);
    ASSERT_FALSE(game.error) << game.error->message;
    EXPECT_EQ(game.mainLine().size(), 601u);
    EXPECT_EQ(game.result, "1/2-1/2");
}

TEST(GameReader, FaultsKeepWhatWasReadAndSayWhere)
{
    // Appends the 8-byte "blunder " until the text reaches 2 MiB. Since 2097152 is a multiple of
    // 8, the result is exactly 2097152 bytes and ends in a space.
    const std::string longWords = [] {
        std::string words;
        while (words.size() < 2 * 1024 * 1024)
            words += "blunder ";
        return words;
    }();
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // part of the error, empty for none
        std::size_t nodes;    // nodes read, the start included
        std::string at;       // the error's place in the text (its first bytes), the node after which it stands
        const char* after;    // SAN path to the node the fault follows
        const char* token;
    };
    // nodes counts the root. In "illegal move in a variation", reading stops at the variation's
    // Nf3, so the main line's 2. Nf3 is never read. The at text "Nf3 2." picks the variation's Nf3
    // out of the two.
    const Case cases[] = {
        {"illegal move", "[Event \"x\"]\n\n1. e4 e5\n2. Ke3 Nf6 *", "no king can move to e3", 3, "Ke3", "e4 e5", "Ke3"},
        {"illegal move in a variation", "1. e4 e5 (1... Nf3 2. d4) 2. Nf3 *", "no knight can move to f3", 3, "Nf3 2.",
         "e4", "Nf3"},
        {"ambiguous move", "1. Nf3 d5 2. d3 e5 3. Nd2 *", "ambiguous: Nbd2 or Nfd2", 5, "Nd2", "Nf3 d5 d3 e5", "Nd2"},
        {"comment never closed", "1. e4 {oops 2. d4 *", "comment never closed", 2, "{oops", "e4", ""},
        {"variation never closed", "1. e4 (1. d4 d5 *", "variation never closed", 4, "(1. d4", "e4", ""},
        {"variation open at the end", "1. e4 e5 (1... c5", "variation never closed", 4, "(1... c5", "e4 e5", ""},
        {"variation open at the next game", "1. e4 (1. d4\n[Event \"next\"]\n", "variation never closed", 3, "(1. d4",
         "e4", ""},
        {"NUL byte", std::string("1. e4 \0 e5 *", 12), "unexpected byte 0x00", 2, std::string("\0", 1), "e4", ""},
        {"glyph number past an int", "1. e4 $99999999999 e5 *", "glyph number too large", 2, "$9", "e4", ""},
        {"long algebraic from an empty square", "1. e2e4 e3e5 *", "e3e5: no black piece on e3", 2, "e3e5", "e4",
         "e3e5"},
        {"long algebraic the piece cannot play", "1. e2e4 e7e5 2. c1b2 *", "the bishop on c1 cannot move to b2", 3,
         "c1b2", "e4 e5", "c1b2"},
        {"long algebraic naming another piece", "1. Ne2e4 *", "the piece on e2 is a pawn", 1, "Ne2e4", "", "Ne2e4"},
        {"not a move at all", "1. e4 hello *", "'hello' is not a move", 2, "hello", "e4", "hello"},
        {"closing a variation never opened", "1. e4 ) e5 *", "closes no variation", 2, ") e5", "e4", ""},
        {"variation before any move", "( 1. e4 ) *", "variation before any move", 1, "( 1.", "", ""},
        {"bad FEN tag", "[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n*", "FEN tag: White has no king", 1, "[FEN", "", ""},
        {"tag not closed", "[Event \"x]\n\n1. e4 *", "malformed tag", 1, "[Event", "", ""},
        {"stray brace", "1. e4 } e5 *", "unexpected '}'", 2, "} e5", "e4", ""},
        {"2 MB comment", "1. e4 {" + longWords + "} e5 *", "", 3, "", "", ""},
        {"2 MB comment never closed", "1. e4 {" + longWords + " e5 *", "comment never closed", 2, "{blunder", "e4", ""},
    };
    // The node count is checked before anything else, so even a faultless case proves how much was
    // read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Game game = readGame(c.text);
        EXPECT_EQ(game.nodes.size(), c.nodes);
        if (!*c.message) {
            EXPECT_FALSE(game.error) << game.error->message;
            continue;
        }
        ASSERT_TRUE(game.error);
        EXPECT_NE(game.error->message.find(c.message), std::string::npos) << game.error->message;
        // compare() returns 0 when the c.at.size() bytes starting at the error offset equal c.at.
        EXPECT_EQ(c.text.compare(game.error->offset, c.at.size(), c.at), 0) << "offset " << game.error->offset;
        // A fault before any move has node 0, whose path is "", matching the empty after fields.
        EXPECT_EQ(pathTo(game, game.error->node), c.after);
        EXPECT_EQ(game.error->token, c.token);
    }
    EXPECT_EQ(readGame("[Event \"x\"]\n\n1. e4 e5\n2. Ke3 Nf6 *").error->line, 4);

    // Variations nested thousands deep are a fault, not a stack that overflows in a reader or writer.
    std::string deep = "1. e4 ";
    // Each "(1. ..." replaces the move before it and opens one level deeper. 100 levels are read,
    // and the 101st is refused: the root, e4 and 100 variation moves make 102 nodes.
    for (int level = 0; level < 5000; ++level)
        deep += level % 2 ? "(1. e4 " : "(1. d4 ";
    const Game nested = readGame(deep);
    ASSERT_TRUE(nested.error);
    EXPECT_NE(nested.error->message.find("nested more than 100 deep"), std::string::npos) << nested.error->message;
    EXPECT_EQ(nested.nodes.size(), 102u);
    // The partial tree kept after the fault, 100 levels deep, still writes out.
    EXPECT_FALSE(writeGame(nested).empty());
    // The stored comment is one byte shorter than the text between the braces: the trailing space
    // is dropped, leaving 2097151 bytes.
    EXPECT_EQ(readGame("1. e4 {" + longWords + "} e5 *").nodes[1].commentAfter.size(), longWords.size() - 1);
}

TEST(GameReader, ReadsGameAfterGameAndGoesOnAfterAFault)
{
    const std::string text = "[Event \"1\"]\n\n1. e4 e5 1-0\n\n"
                             "[Event \"2\"]\n\n1. e4 e5 2. Ke3 0-1\n\n"
                             "{between games}\n"
                             "[Event \"3\"]\n[Result \"*\"]\n\n1. d4\n"
                             "[Event \"4\"]\n\n1. c4 *\n\n"
                             "[White \"5\"]\n[Event \"5\n\n1. e4 *\n\n"
                             "[White \"6\"]\n[Event \"6\"]\n\n1. e4 e5 2. Ke3 *\n\n"
                             "[White \"7\"]\n[Event \"7\"]\n\n1. e4 *";
    GameReader reader(text);
    Game game;
    std::vector<std::string> seen;
    // Every game must start on '[', so the "{between games}" comment before game 3 is not taken as
    // that game's start.
    while (reader.next(game)) {
        EXPECT_EQ(text[reader.gameOffset()], '[');
        seen.push_back(game.tag("Event") + ":" + std::to_string(game.mainLine().size() - 1) + ":" + game.result +
                       (game.error ? ":" + game.error->message : ""));
    }
    // Game 2's result stays empty because reading stopped at Ke3, before 0-1. Game 3 has a Result
    // tag but no result in its movetext, so its result is empty too. Game 5's unclosed Event tag
    // leaves no Event and no moves, yet the reader goes on to game 6. Game 7 ends at the end of
    // the text with no newline.
    const std::vector<std::string> expected = {"1:2:1-0",
                                               "2:2:" + std::string(":no king can move to e3"),
                                               "3:1:",
                                               "4:1:*",
                                               ":0::malformed tag",
                                               "6:2::no king can move to e3",
                                               "7:1:*"};
    EXPECT_EQ(seen, expected);
    // One game: what follows its result is not its business.
    const Game first = readGame(text);
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.mainLine().size(), 3u);
}

}  // namespace chess
