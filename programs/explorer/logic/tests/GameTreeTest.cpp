// How a game's tree of moves is laid out for reading, and how the user moves
// through it.
#include "lib/chess/GameReader.h"
#include "programs/explorer/logic/GameNavigator.h"
#include "programs/explorer/logic/MoveListLayout.h"
#include "testing/OnlineForm.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

chess::Game fixtureGame()
{
    // TARNEL_SOURCE_DIR makes the path independent of the working directory; binary mode keeps the
    // bytes as they are.
    std::ifstream file(TARNEL_SOURCE_DIR "/programs/explorer/logic/tests/data/variations.pgn", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return chess::readGame(text.str());
}

// The items as one line: "( ... )" around variations, "{...}" around comments,
// and the depth after each move that is not on the main line.
std::string flatten(const std::vector<MoveListItem>& items)
{
    std::string line;
    for (const MoveListItem& item : items) {
        if (!line.empty())
            line += ' ';
        switch (item.kind) {
        case MoveListItem::Kind::Comment:
            line += '{' + item.text + '}';
            break;
        case MoveListItem::Kind::Move:
            // Depth 0 is the main line and gets no suffix; "c5/1" is in a variation of the main
            // line, and "c3/2" in a variation inside that one.
            line += item.text + (item.depth ? "/" + std::to_string(item.depth) : "");
            break;
        case MoveListItem::Kind::Fault:
            line += "<" + item.text + ">";
            break;
        // Anything else, such as parentheses or the result, is written as its text.
        default:
            line += item.text;
            break;
        }
    }
    return line;
}

std::string sanAt(const chess::Game& game, int node)
{
    return game.nodes[std::size_t(node)].san;
}

}  // namespace

TEST(MoveListLayout, NumbersMovesAndNestsVariationsWithTheirComments)
{
    const chess::Game game = fixtureGame();
    ASSERT_FALSE(game.error) << game.error->message;
    // A Black move gets its own number ("1...c5", "2...d6") where it opens a variation or follows
    // one, and not when it follows White's move directly ("1.e4 e5"). The mark goes with the
    // move's text ("2.Nf3!").
    EXPECT_EQ(flatten(layOutMoves(game)),
              "{Start comment} 1.e4 e5 ( 1...c5/1 {Sicilian} 2.Nf3/1 ( 2.c3/2 d5/2 ) 2...d6/1 ) "
              "2.Nf3! Nc6 {A comment} 3.Bb5 Qh4 4.Nxh4 1-0");

    // Every move item names its own node: a click on it goes there.
    for (const MoveListItem& item : layOutMoves(game)) {
        if (item.kind != MoveListItem::Kind::Move)
            continue;
        // Move text carries a number and possibly a mark, so only containment of the node's SAN is
        // checked.
        EXPECT_NE(item.text.find(sanAt(game, item.node)), std::string::npos) << item.text;
    }
}

TEST(MoveListLayout, CommandsInCommentsReadAsPeopleReadThem)
{
    // Each comment holds a different command: an eval with a clock, an eval with a depth, square
    // and arrow marks only, a mate score with words, and an unclosed "[%eval".
    const chess::Game game = chess::readGame("1. e4 {[%eval 0.17] [%clk 0:03:00]} e5 {[%eval -1.5,22]} "
                                             "2. Nf3 {[%csl Ge4][%cal Ge2e4]} Nc6 {[%eval #-3] only move} "
                                             "3. Bb5 {[%eval #4]} a6 {[%eval} *");
    ASSERT_FALSE(game.error) << game.error->message;
    // Evals show a sign with a true minus sign (U+2212), the depth after a comma is dropped, and a
    // clock shows in parentheses. A comment holding only marks is not shown, and the unclosed
    // command stays as written. After a shown comment, Black's move gets its own number.
    EXPECT_EQ(flatten(layOutMoves(game)), "1.e4 {+0.17 (0:03:00)} 1...e5 {\u22121.5} 2.Nf3 Nc6 "
                                          "{#\u22123 only move} 3.Bb5 {#4} 3...a6 {[%eval} *");
}

TEST(MoveListLayout, AnOnlineGameShowsItsClocksAndEvaluationsBesideTheMoves)
{
    const chess::Game game = chess::readGame(testkit::onlineForm("[Event \"x\"]\n\n1. e4 e5 2. Nf3 *\n"));
    ASSERT_FALSE(game.error) << game.error->message;
    // The evaluations and clocks expected here are the ones testkit::onlineForm puts into the game
    // text.
    EXPECT_EQ(flatten(layOutMoves(game)), "1.e4 {\u22121.13 (0:02:59)} 1...e5 {\u22120.76 (0:02:58)} 2.Nf3 "
                                          "{\u22120.39 (0:02:56)} *");
}

TEST(MoveListLayout, ShowsTheFaultWhereReadingStopped)
{
    // For each text: what the line must begin with. The moves read before the fault come first,
    // then the faulty move after "<", then an em dash before the reason, which is not compared.
    const struct {
        const char* text;
        const char* shownBeforeTheReason;
    } cases[] = {
        {"1. e4 e5 2. Ke3 Nc6 *", "1.e4 e5 <Ke3 \u2014"},
        {"1. Ke2 *", "<Ke2 \u2014"},
        // A variation whose first move fails stands where the variation would.
        {"1. e4 (1. Qxx) e5 *", "1.e4 ( <Qxx \u2014"},
        {"1. e4 e5 2. Nf3 (2. Nf3 Nc6 3. Ke3) *", "1.e4 e5 2.Nf3 ( 2.Nf3/1 Nc6/1 <Ke3 \u2014"},
    };
    for (const auto& c : cases) {
        const chess::Game game = chess::readGame(c.text);
        // Each text must stop reading with an error.
        ASSERT_TRUE(game.error) << c.text;
        const std::string line = flatten(layOutMoves(game));
        // rfind from position 0 can only match at 0, so this checks that the line starts with the
        // expected text.
        EXPECT_EQ(line.rfind(c.shownBeforeTheReason, 0), 0u) << c.text << ": " << line;
    }
}

TEST(MoveListLayout, ACommentThatIsOneLongWordGetsPlacesToWrapAndKeepsItsLetters)
{
    // Two-byte letters too: a place to wrap never falls inside a letter.
    std::string word;
    // Every third letter, from i = 0, is the two-byte é and the rest are x: 16667 two-byte letters
    // and 33333 one-byte letters, 66667 bytes.
    for (int i = 0; i < 50000; ++i)
        word += i % 3 ? "x" : "\xc3\xa9";
    const chess::Game game = chess::readGame("1. e4 {" + word + "} e5 {short words stay as they are} *");
    ASSERT_FALSE(game.error);
    const std::vector<MoveListItem> items = layOutMoves(game);
    // items[0] is 1.e4, items[1] its comment, items[2] e5 and items[3] e5's comment.
    ASSERT_EQ(items[1].kind, MoveListItem::Kind::Comment);
    const std::string zwsp = "\u200b";
    std::string letters;
    std::size_t longestRun = 0, run = 0;
    // Zero-width spaces are skipped and end the run of letters. Any other letter is two bytes when
    // its lead byte is 0xC0 or more, and one byte otherwise, which fits the only letters used
    // here, x and é.
    for (std::size_t at = 0; at < items[1].text.size();) {
        if (items[1].text.compare(at, zwsp.size(), zwsp) == 0) {
            run = 0;
            at += zwsp.size();
            continue;
        }
        const std::size_t length = static_cast<unsigned char>(items[1].text[at]) >= 0xC0 ? 2 : 1;
        letters += items[1].text.substr(at, length);
        longestRun = std::max(longestRun, ++run);
        at += length;
    }
    // With the breaks taken out, the word comes back byte for byte, so no break split a letter; no
    // run between breaks is longer than 40 letters.
    EXPECT_TRUE(letters == word);
    EXPECT_LE(longestRun, 40u);
    EXPECT_EQ(items[3].text, "short words stay as they are");
}

TEST(GameNavigator, FollowsTheLineTheUserIsOn)
{
    const chess::Game game = fixtureGame();
    GameNavigator at;
    at.setGame(&game);
    // Node 0 is the start, which has no move.
    const auto san = [&] { return at.current() == 0 ? std::string("start") : sanAt(game, at.current()); };

    // At the start there is nothing before and no alternative.
    EXPECT_FALSE(at.back());
    EXPECT_FALSE(at.previousAlternative());
    at.forward();
    at.forward();
    EXPECT_EQ(san(), "e5");
    // At e5 the next alternative is c5, the only variation there in the fixture.
    EXPECT_TRUE(at.nextAlternative());
    EXPECT_EQ(san(), "c5");
    EXPECT_FALSE(at.nextAlternative());  // one variation only
    at.forward();
    EXPECT_EQ(san(), "Nf3");
    // This goes from Nf3 in the variation to its alternative c3.
    at.nextAlternative();
    at.toEnd();  // the end of the variation entered, not of the game
    EXPECT_EQ(san(), "d5");
    // Two steps back go from d5 through c3 to c5.
    at.back();
    at.back();
    EXPECT_EQ(san(), "c5");
    EXPECT_TRUE(at.previousAlternative());
    EXPECT_EQ(san(), "e5");
    // Back on e5, the end is that of the main line.
    at.toEnd();
    EXPECT_EQ(san(), "Nxh4");
    EXPECT_FALSE(at.forward());
    at.toStart();
    EXPECT_EQ(at.current(), 0);
    // A node past the last one is refused and the current node is kept.
    EXPECT_FALSE(at.goTo(int(game.nodes.size())));
    EXPECT_EQ(at.current(), 0);
}
