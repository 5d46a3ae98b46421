// The players of a file: one entry per player however the games spell the
// name, with the counts a plain tally of the same games gives.
#include "lib/players/PlayersTable.h"
#include "testing/ChildRun.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace players {

namespace {

// Only White's Elo can be set; Black's stays empty. A player's highest Elo here comes from the
// games he had White.
pgn_scan::GameRecord game(const char* white, const char* black, const char* result, const char* date,
                         const char* whiteElo = "")
{
    pgn_scan::GameRecord record;
    record.white = white;
    record.black = black;
    record.result = result;
    record.date = date;
    record.whiteElo = whiteElo;
    return record;
}

}  // namespace

TEST(PlayersTable, SpellingsOfOnePlayerAreOneEntry)
{
    PlayersTable table;
    table.add(game("Kasparov, Garry", "Karpov, Anatoly", "1-0", "1985.11.09", "2700"));
    table.add(game("Karpov, A.", "Kasparov G", "1/2-1/2", "1986.??.??"));
    table.add(game("Garry Kasparov", "Topalov, V", "0-1", "1999.??.??", "2851"));
    table.add(game("Kasparov Garry", "Karpov Anatoly", "*", "1990.10.08"));
    table.add(game("Kasparov, Sergey", "Karpov,A", "1-0", "2001.??.??"));
    const std::vector<Player> players = table.players();
    ASSERT_EQ(players.size(), 4u);  // Garry Kasparov, Anatoly Karpov, Sergey Kasparov, Veselin Topalov
    const auto withKey = [&](const char* key) {
        const auto found =
            std::find_if(players.begin(), players.end(), [&](const Player& player) { return player.key == key; });
        EXPECT_NE(found, players.end()) << key;
        // A missing key yields an empty Player, so the checks that follow fail instead of reading
        // past the end.
        return found == players.end() ? Player{} : *found;
    };
    // Most games first, then by key.
    EXPECT_EQ(players[0].key, "karpov a");
    // Both have four games, so key order decides: "karpov a" sorts before "kasparov g". Sergey and
    // Topalov follow, one game each.
    EXPECT_EQ(players[1].key, "kasparov g");

    const Player garry = withKey("kasparov g");
    // Garry's four are the 1985 win, the 1986 draw as Black, the 1999 loss and the unfinished 1990
    // game.
    EXPECT_EQ(garry.games, 4u);
    EXPECT_EQ(garry.asWhite, 3u);
    EXPECT_EQ(garry.asBlack, 1u);
    EXPECT_EQ(garry.scored, 3u);            // "*" has no result
    EXPECT_DOUBLE_EQ(garry.score(), 50.0);  // won, drawn, lost
    EXPECT_EQ(garry.firstYear, 1985);
    EXPECT_EQ(garry.lastYear, 1999);
    // 2851 is the larger of the two White Elos given, 2700 and 2851.
    EXPECT_EQ(garry.highestElo, 2851);
    // They are "Kasparov, Garry", "Kasparov G", "Garry Kasparov" and "Kasparov Garry".
    EXPECT_EQ(garry.spellings.size(), 4u);

    EXPECT_EQ(withKey("karpov a").games, 4u);
    // Sergey is not Garry: the initial tells them apart.
    EXPECT_EQ(withKey("kasparov s").games, 1u);
    EXPECT_EQ(withKey("topalov v").games, 1u);
}

TEST(PlayersTable, ValuesThatDoNotReadCountForNothing)
{
    struct Case {
        const char *result, *date, *elo;
        std::uint64_t scored;
        int year, highestElo;  // 0: none
    };
    // Row by row: an Elo with a trailing letter and a date with unknown year digits give nothing.
    // Spaces around an Elo are read, but a result with a trailing space is not, and a year of 0000
    // and an Elo of 0 give nothing. A bare year reads, but 4000 is not taken as an Elo. A dashed
    // date gives its year, and "*" is not scored.
    const Case cases[] = {
        {"1-0", "19??.??.??", "2400x", 1, 0, 0}, {"1/2-1/2", "1959.??.??", " 2300 ", 1, 1959, 2300},
        {"1-0 ", "0000.00.00", "0", 0, 0, 0},    {"0-1", "1959", "4000", 1, 1959, 0},
        {"*", "1959-05-12", "?", 0, 1959, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh table, so no case's tally reaches the next.
        PlayersTable table;
        table.add(game("Tal, M", "?", c.result, c.date, c.elo));  // no opponent's entry
        const std::vector<Player> players = table.players();
        ASSERT_EQ(players.size(), 1u);
        const Player& tal = players.front();
        EXPECT_EQ(tal.scored, c.scored) << c.result;
        EXPECT_EQ(tal.firstYear, c.year) << c.date;
        EXPECT_EQ(tal.lastYear, c.year) << c.date;
        EXPECT_EQ(tal.highestElo, c.highestElo) << c.elo;
    }
}

TEST(PlayersTable, ANameThatReadsTwoWaysTakesTheSurnameTheFileUses)
{
    // The comma in "Kasparov, G." fixes Kasparov as the surname, so both comma-less orders of
    // Garry Kasparov take its key.
    const auto keys = keysOf({"Kasparov, G.", "Garry Kasparov", "Kasparov Garry", "Magnus Carlsen"});
    EXPECT_EQ(keys.at("Garry Kasparov"), "kasparov g");
    EXPECT_EQ(keys.at("Kasparov Garry"), "kasparov g");
    // With no other form to go by, its words whole: no given name makes a row.
    EXPECT_EQ(keys.at("Magnus Carlsen"), "carlsen magnus");
}

TEST(PlayersTable, RealSpellingsOfOnePlayerShareOneRowAndNoOneElseShares)
{
    // Spellings of the test games (testdata/sources), checked by hand: one line per player.
    const std::vector<std::vector<const char*>> players = {
        {"Kasparov, Gary", "Kasparov Garry", "Kasparov G", "Kasparov Gary (RUS)", "Garry Kasparov", "Kasparov,G"},
        {"Kasparov's Gambit"},
        {"Keres Paul GM (EST)", "Keres, Paul", "Keres P", "Paul Keres"},
        {"Timman Jan H (NED)", "Timman, Jan", "Timman J"},
        {"Khalifman Alexander", "Khalifman,A", "Khalifman Alexander (RUS)"},
        {"Alexander, Conel H O'D", "Alexander, Conel Hughes"},
        {"Chistiakov Alexander", "Chistiakov Alexander N"},
        {"Kotov Alexander", "Kotov", "Kotov, A"},
        {"Khasin Alexander"},
        {"Koblents Alexander"},
        {"Alexander Grischuk", "Grischuk,A"},
        {"Alexander Gorbunov"},
        {"Alekhine, Alexander A", "Alexander Alekhine"},
        {"De Firmian, Nick E", "De Firmian,N", "de Firmian N", "Nick De Firmian"},
        {"Van der Wiel, J", "Van der Wiel John T H (NED)", "Van der Wiel"},
        {"Van Wely, L", "Van Wely Loek (NED)"},
        {"O'Kelly de Galway Alberic", "O'Kelly De Galway Alberic"},
        {"Le Quang Liem", "Le Quang, Liem", "Liem Le Quang"},
        {"Miles Anthony J (ENG)", "Miles, A", "Miles"},
        {"Short Nigel D (ENG)", "Short, N"},
        {"Nunn John D M (ENG)", "John Nunn"},
        {"Speelman Jonathan S (ENG)"},
        {"Polgar Judit (GM) (HUN)", "Polgar, Judit", "Polgar,Ju", "Judit Polg\xC3\xA1r"},
        {"Polgar Zsuzsa (GM) (HUN)"},
        {"Polgar Zsofia (IM) (HUN)"},
        {"Nimzowitsch Aaron", "Nimzowitsch, Aaron", "Nimzowitsch A", "Aaron Nimzowitsch"},
        {"Deep Blue", "Deep Blue (Computer)"},
    };
    // All spellings go into one call, since how a name is read depends on the spellings beside it.
    // "Kotov" alone joins "Kotov Alexander" only because there is one Kotov.
    std::vector<std::string> spellings;
    for (const auto& player : players)
        spellings.insert(spellings.end(), player.begin(), player.end());
    const std::map<std::string, std::string> keys = keysOf(spellings);
    std::map<std::string, const char*> playerOfKey;
    for (const auto& player : players) {
        // Each line's key is that of its first spelling, and every other spelling on the line must
        // match it.
        const std::string& key = keys.at(player.front());
        for (const char* spelling : player)
            EXPECT_EQ(keys.at(spelling), key) << spelling << " is not with " << player.front();
        // A key already taken means two lines, two players, share one entry. The several Alexander
        // lines check that a shared given name merges no one.
        const auto [other, isNew] = playerOfKey.emplace(key, player.front());
        EXPECT_TRUE(isNew) << player.front() << " is with " << other->second;
    }
}

TEST(PlayersTable, TarnelFindPrintsTheTable)
{
    TempFolder folder;
    // Two games in which Kasparov and Karpov swap colours, each won by Kasparov, with no Elo tags.
    const std::string file = folder.write(
        "games.pgn",
        "[White \"Kasparov, G.\"]\n[Black \"Karpov, A\"]\n[Result \"1-0\"]\n[Date \"1985.??.??\"]\n\n1. e4 1-0\n\n"
        "[White \"Karpov Anatoly\"]\n[Black \"Garry Kasparov\"]\n[Result \"0-1\"]\n[Date \"1990.??.??\"]\n\n"
        "1. d4 0-1\n");
    const testkit::ChildRun run = testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", {"--players", file});
    EXPECT_EQ(run.status, 0) << run.err;
    // The score has one decimal, and elo shows "-" when no Elo tag is given. Each row's name leads
    // its spellings, each spelling with its count. The rows tie on two games and follow key order.
    EXPECT_EQ(run.out, "player\tgames\twhite\tblack\tscore\tfirst\tlast\telo\tspellings\n"
                       "Karpov Anatoly\t2\t1\t1\t0.0\t1985\t1990\t-\tKarpov Anatoly (1); Karpov, A (1)\n"
                       "Garry Kasparov\t2\t1\t1\t100.0\t1985\t1990\t-\tGarry Kasparov (1); Kasparov, G. (1)\n");
}

}  // namespace players

namespace players {

TEST(DuplicateFinder, AGameRepeatedUnderOtherSpellingsAndNotationIsDroppedOthersKept)
{
    TempFolder folder;
    const auto game = [](const char* white, const char* black, const char* result, const char* moves,
                         const char* event) {
        return std::string("[Event \"") + event + "\"]\n[White \"" + white + "\"]\n[Black \"" + black +
               "\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
    };
    // The second game differs from the first only in spellings, event, notation, a comment and a
    // side line, so it is the one repeat. Each of the other three differs in result, moves or
    // colours.
    const std::string file = folder.write(
        "games.pgn",
        game("Kasparov, G.", "Karpov, A", "1-0", "1. e4 e5 2. Nf3 Nc6", "Moscow") +
            game("Garry Kasparov", "Karpov Anatoly", "1-0", "1.e2e4 e7e5 2.Ng1-f3 {a comment} Nb8c6 (2...d6)",
                 "Moscow m") +                                                           // the same game
            game("Kasparov, G.", "Karpov, A", "0-1", "1. e4 e5 2. Nf3 Nc6", "Moscow") +  // another result
            game("Kasparov, G.", "Karpov, A", "1-0", "1. e4 e5 2. Nf3 Nf6", "Moscow") +  // other moves
            game("Karpov, A", "Kasparov, G.", "1-0", "1. e4 e5 2. Nf3 Nc6", "Moscow"));  // colours the other way
    const std::string tool = TARNEL_TREE_DIR "/tools/tarnel-find";
    const testkit::ChildRun all = testkit::runChild(tool, {"--count", file});
    const testkit::ChildRun unique = testkit::runChild(tool, {"--count", "--unique", file});
    EXPECT_EQ(all.out, "5\n");
    // Five games are read and one repeat is dropped.
    EXPECT_EQ(unique.out, "4\n") << unique.err;
    const testkit::ChildRun events = testkit::runChild(tool, {"--unique", file});
    // The output with --unique lacks the second game's event, so the first of the pair is the one
    // kept.
    EXPECT_EQ(events.out.find("Moscow m"), std::string::npos) << events.out;
}

TEST(DuplicateFinder, ManyGamesOverTwoFilesKeepTheFirstOfEachGroupInTheirOrder)
{
    // Thousands of games, so that their moves are read in many batches on
    // several threads: what is kept, and in what order, is held to a plain model.
    const char* spellings[2][3] = {{"Kasparov, Garry", "Garry Kasparov", "Kasparov G"},
                                   {"Karpov, Anatoly", "Karpov,A", "Anatoly Karpov"}};
    // The last line is the second in other notation.
    const char* lines[] = {"1. e4 e5", "1. e4 e5 2. Nf3", "1. d4 d5", "1. c4", "1. Nf3 Nf6", "1. e2e4 e7e5 2. Ng1-f3"};
    const char* results[] = {"1-0", "0-1", "1/2-1/2"};
    TempFolder folder;
    std::string files[2];
    std::vector<std::string> expected;
    std::set<std::tuple<int, int, int>> seen;  // players, moves, result
    for (int i = 0; i < 3000; ++i) {
        // The colours change every game, the line every two games and the result every twelve.
        // Spellings rotate by i % 3 and i / 3 % 3, so a repeat mostly comes in other spellings.
        const int white = i % 2, line = i / 2 % 6, result = i / 12 % 3;
        const std::string event = "g" + std::to_string(i);
        // The first 1700 games go to the first file and the rest to the second, so the order kept
        // must run across both files.
        files[i < 1700 ? 0 : 1] += "[Event \"" + event + "\"]\n[White \"" + spellings[white][i % 3] + "\"]\n[Black \"" +
                                   spellings[1 - white][i / 3 % 3] + "\"]\n[Result \"" + results[result] + "\"]\n\n" +
                                   lines[line] + " " + results[result] + "\n\n";
        if (seen.insert({white, line == 5 ? 1 : line, result}).second)
            expected.push_back(event);
    }
    const std::string first = folder.write("first.pgn", files[0]);
    const std::string second = folder.write("second.pgn", files[1]);
    const testkit::ChildRun run =
        testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", {"--unique", "--json", first, second});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> kept;
    for (std::size_t at = run.out.find("\"event\":\""); at != std::string::npos;
         at = run.out.find("\"event\":\"", at + 1)) {
        // 9 is the length of "event":" with its quotes, so start is the event name's first
        // character.
        const std::size_t start = at + 9;
        kept.push_back(run.out.substr(start, run.out.find('"', start) - start));
    }
    // The kept events must equal the model's list, in the same order.
    EXPECT_EQ(kept, expected);
}

}  // namespace players
