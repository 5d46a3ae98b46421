// Every game of the shared real PGN files: its rules against pgn-extract's,
// its SAN against the source's, and its PGN written and read again.
#include "lib/chess/tests/GameDifference.h"
#include "testing/PgnExtract.h"
#include "testing/SourceSan.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/San.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace chess::testing {

using namespace testkit;

namespace {

// Checks the chess library against every game of the shared PGN sources in four ways. It compares
// main-line moves and final positions with pgn-extract's, reads pgn-extract's long-algebraic
// rewrites, matches its SAN to the source's own move text, and makes a write-then-read round trip.
// readAll splits a file into ReadGame records that keep each game's byte span and first line, so
// that pgn-extract's line-numbered faults and the source's text can be matched to our games.
// exportOrder and withoutDisambiguation build the expected forms the comparisons allow. The two
// pgn-extract tests skip when the program is not found; the other two need only the sources.
struct ReadGame {
    Game game;
    // Byte offset of the game in the text, taken from the reader's gameOffset() right after that
    // game was read.
    std::size_t offset = 0;
    // Bytes up to the next game's offset, or to the end of the text for the last game, so offset
    // and length slice out exactly that game's source.
    std::size_t length = 0;
    int line = 1;  // of its first byte
};

// Reads every game first and numbers lines afterwards, because a game's length needs the next
// game's offset. Newlines are counted only from the previous game's offset, so the text is scanned
// once in all.
std::vector<ReadGame> readAll(const std::string& text)
{
    std::vector<ReadGame> games;
    GameReader reader(text, encodingOf(text));
    Game game;
    while (reader.next(game)) {
        ReadGame read;
        read.game = game;
        read.offset = reader.gameOffset();
        games.push_back(std::move(read));
    }
    int line = 1;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        line += int(
            std::count(text.begin() + std::ptrdiff_t(counted), text.begin() + std::ptrdiff_t(games[i].offset), '\n'));
        counted = games[i].offset;
        games[i].line = line;
        games[i].length = (i + 1 < games.size() ? games[i + 1].offset : text.size()) - games[i].offset;
    }
    return games;
}

// pgn-extract refuses a null move outside a variation; we read it, as a
// viewer must, and check the rest of such a game all the same.
bool refusesMainLineNullMove(const std::string& message)
{
    // Any fault whose message contains "Null moves" counts as such a refusal; every other fault
    // counts as a rejection.
    return message.find("Null moves") != std::string::npos;
}

// The tags as export form orders them: the Seven Tag Roster first, filled in
// where the source lacks a tag, then the others in their order.
std::vector<std::pair<std::string, std::string>> exportOrder(const Game& game)
{
    static const std::pair<std::string, std::string> roster[] = {{"Event", "?"}, {"Site", "?"},  {"Date", "????.??.??"},
                                                                 {"Round", "?"}, {"White", "?"}, {"Black", "?"},
                                                                 {"Result", "*"}};
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& [name, fallback] : roster) {
        const auto found =
            std::find_if(game.tags.begin(), game.tags.end(), [&](const auto& tag) { return tag.first == name; });
        // A Result tag in the source wins; without one the game's own result is used, and the "*"
        // fallback only when that result is empty.
        tags.emplace_back(name, found != game.tags.end()                   ? found->second
                                : name == "Result" && !game.result.empty() ? game.result
                                                                           : fallback);
    }
    // Roster tags were already placed above, so only the remaining tags are appended, in their
    // source order.
    for (const auto& tag : game.tags)
        if (std::none_of(std::begin(roster), std::end(roster),
                         [&](const auto& entry) { return entry.first == tag.first; }))
            tags.push_back(tag);
    return tags;
}

// "Nge2" -> "Ne2", "R1a3" -> "Ra3"; a pawn's move as it is.
std::string withoutDisambiguation(const std::string& san)
{
    // A string shorter than four characters, or one not starting with a piece letter, comes back
    // unchanged; otherwise only the first letter and the last two characters are kept, whatever
    // lay between them.
    if (san.size() < 4 || std::string_view("NBRQK").find(san[0]) == std::string_view::npos)
        return san;
    return san.substr(0, 1) + san.substr(san.size() - 2);
}

}  // namespace

TEST(SharedSources, RulesAgreeWithPgnExtract)
{
    // An empty program path means pgn-extract was not found, and the test is skipped rather than
    // failed.
    const auto program = pgnExtractProgram();
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";

    int gamesCompared = 0;
    for (const std::string& file : sourceFiles()) {
        SCOPED_TRACE(baseName(file));
        const std::string text = readFile(file);
        const std::vector<ReadGame> ours = readAll(text);
        const ExtractRun theirs = runPgnExtract(program, file);
        // Both readers must split the file into the same number of games, or the per-index
        // comparisons below would pair different games.
        ASSERT_EQ(ours.size(), theirs.games.size());

        // Their faults go to the game whose text holds the reported line.
        std::map<std::size_t, std::string> theirRejects;
        std::map<std::size_t, std::string> nullMoveGames;
        for (const ExtractFault& fault : theirs.faults) {
            std::size_t game = 0;
            while (game + 1 < ours.size() && ours[game + 1].line <= fault.line)
                ++game;
            (refusesMainLineNullMove(fault.message) ? nullMoveGames : theirRejects)[game] = fault.message;
        }
        // Our reader keeps a faulty game along with its error, so rejection is read from the game
        // itself rather than from a missing game.
        std::map<std::size_t, std::string> ourRejects;
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (ours[i].game.error)
                ourRejects[i] =
                    ours[i].game.error->message + " (line " + std::to_string(ours[i].game.error->line) + ")";
        // The printed lists are only informational; the check is the set comparison below.
        for (const auto& [game, why] : theirRejects)
            std::cout << baseName(file) << " game " << game + 1 << ": pgn-extract rejects it: " << why << "\n";
        for (const auto& [game, why] : nullMoveGames)
            std::cout << baseName(file) << " game " << game + 1
                      << ": pgn-extract refuses its main-line null move, we read it\n";
        for (const auto& [game, why] : ourRejects)
            std::cout << baseName(file) << " game " << game + 1 << ": we reject it: " << why << "\n";
        // Map keys come out in ascending order, so the two vectors compare as sorted sets of game
        // indices. Games pgn-extract refuses only for a main-line null move are in neither set.
        std::vector<std::size_t> theirSet, ourSet;
        for (const auto& entry : theirRejects)
            theirSet.push_back(entry.first);
        for (const auto& entry : ourRejects)
            ourSet.push_back(entry.first);
        EXPECT_EQ(ourSet, theirSet) << "the games rejected differ";

        for (std::size_t i = 0; i < ours.size(); ++i) {
            // A game rejected by either side has no reference moves to compare against; games
            // refused only for a null move are still compared.
            if (ourRejects.count(i) || theirRejects.count(i))
                continue;
            const Game& game = ours[i].game;
            std::vector<std::string> moves;
            int last = 0;
            // mainLine() starts at node 0, the start position, which carries no move; last ends as
            // the final main-line node.
            for (int node : game.mainLine()) {
                if (node)
                    moves.push_back(longAlgebraic(game.nodes[std::size_t(node)].move));
                last = node;
            }
            EXPECT_EQ(moves, theirs.games[i].moves) << "game " << i + 1 << " at line " << ours[i].line;
            // A game without moves has no position reached by a move, so its final position is not
            // compared.
            if (!moves.empty()) {
                EXPECT_EQ(game.nodes[std::size_t(last)].position.fen(), theirs.games[i].finalFen)
                    << "game " << i + 1 << " at line " << ours[i].line;
            }
            ++gamesCompared;
        }
    }
    // The lower bound makes a run that found few or no source files fail instead of passing with
    // nothing compared.
    EXPECT_GT(gamesCompared, 15000);
}

TEST(SharedSources, LongAlgebraicAsPgnExtractWritesItReadsAsTheSameMoves)
{
    const auto program = pgnExtractProgram();
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";
    TempFolder folder;
    for (const char* name : {"tarrasch7games.pgn", "world_championship1886.pgn", "london1851.pgn"}) {
        const std::string file = sourceFile(name);
        const ExtractRun theirs = runPgnExtract(program, file);
        // "e2e4", "e2-e4", "Ng1-f3", "Ng1xf3", "e2e4" without move numbers.
        for (const char* form : {"-Wlalg", "-Whalg", "-Welalg", "-Wxlalg", "-Wuci"}) {
            SCOPED_TRACE(std::string(name) + " " + form);
            // The same output file is overwritten for each form; its games are compared with
            // pgn-extract's move list for the untouched source.
            const std::string written = (folder.path() / "written.pgn").string();
            const std::string command = program + " -s " + form + " -o " + written + " " + file;
            // A non-zero exit of the shell command stops the check of this form.
            ASSERT_EQ(std::system(command.c_str()), 0);
            const std::vector<ReadGame> ours = readAll(readFile(written));
            ASSERT_EQ(ours.size(), theirs.games.size());
            for (std::size_t i = 0; i < ours.size(); ++i) {
                // Each rewritten game must read without an error before its moves are compared.
                ASSERT_FALSE(ours[i].game.error) << "game " << i + 1 << ": " << ours[i].game.error->message;
                std::vector<std::string> moves;
                for (int node : ours[i].game.mainLine())
                    if (node)
                        moves.push_back(longAlgebraic(ours[i].game.nodes[std::size_t(node)].move));
                EXPECT_EQ(moves, theirs.games[i].moves) << "game " << i + 1;
            }
        }
    }
}

TEST(SharedSources, CanonicalSanMatchesTheSource)
{
    int differences = 0;
    int overDisambiguated = 0;
    for (const std::string& file : sourceFiles()) {
        const std::string text = readFile(file);
        for (const ReadGame& read : readAll(text)) {
            if (read.game.error)
                continue;
            // The source's own movetext for this game is the slice of the text that readAll
            // measured.
            const auto tokens = mainLineTokens(std::string_view(text).substr(read.offset, read.length));
            const auto line = read.game.mainLine();
            // The main line holds the start node plus one node per move, hence one more entry than
            // the tokens.
            ASSERT_EQ(tokens.size() + 1, line.size()) << baseName(file) << " line " << read.line;
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                const GameNode& node = read.game.nodes[std::size_t(line[i + 1])];
                const std::string& san = node.san;
                if (normalisedSan(san) == normalisedSan(tokens[i]))
                    continue;
                // Some writers tell apart pieces of which only one may move
                // (the other is pinned): fine when the source's move without
                // that is ours and still names the same move.
                const std::string bare = withoutDisambiguation(normalisedSan(tokens[i]));
                const Position& before = read.game.nodes[std::size_t(node.parent)].position;
                // Example: a source writing "Nge2" where only one knight may reach e2 gives the
                // bare "Ne2". It is accepted when that equals our SAN and parsing it from the
                // parent position yields the very move played.
                if (bare == normalisedSan(san) && parseSan(before, bare) == node.move) {
                    ++overDisambiguated;
                    continue;
                }
                // Every difference is counted, but only the first 20 are reported; the final check
                // still needs the count to be zero.
                if (++differences <= 20)
                    ADD_FAILURE() << baseName(file) << " line " << read.line << ": " << tokens[i] << " written as "
                                  << san;
            }
        }
    }
    EXPECT_EQ(differences, 0);
    std::cout << overDisambiguated << " moves of the sources name a piece's file or rank that needs none\n";
}

TEST(SharedSources, WrittenGamesReadBackTheSame)
{
    int games = 0;
    for (const std::string& file : sourceFiles()) {
        const std::string text = readFile(file);
        GameReader reader(text, encodingOf(text));
        Game game;
        while (reader.next(game)) {
            if (game.error)
                continue;
            const std::string written = writeGame(game);
            const Game again = readGame(written);
            // The game as read, with its tags in export order, is what the written text must read
            // back as; any difference is printed together with the written game.
            Game expected = game;
            expected.tags = exportOrder(game);
            ASSERT_EQ(gameDifference(expected, again), "")
                << baseName(file) << " offset " << reader.gameOffset() << "\n"
                << written;
            // Export form: no line longer than 79 characters but a single long word.
            std::size_t start = 0;
            while (start < written.size()) {
                const std::size_t end = written.find('\n', start);
                const std::string_view lineText = std::string_view(written).substr(start, end - start);
                // Tag-pair lines, which start with '[', are exempt. A longer movetext line passes
                // only when it holds no space, that is, a single word that cannot be broken.
                if (lineText.size() > 79 && lineText.front() != '[') {
                    ASSERT_EQ(lineText.find(' '), std::string_view::npos) << lineText;
                }
                start = end + 1;
            }
            ++games;
        }
    }
    EXPECT_GT(games, 15000);
}

}  // namespace chess::testing
