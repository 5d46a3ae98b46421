// Players' names as people read them, over real games: letter case never
// changes what a name finds, and a name finds every game whose player's name
// starts with its letters, letter case aside (the plain model's answer).

#include "lib/pgn_scan/tests/PlainModel.h"
#include "lib/pgn_scan/tests/ScanCollect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

std::vector<std::uint64_t> offsetsOf(const std::vector<pgn_scan::GameRecord>& games)
{
    std::vector<std::uint64_t> offsets;
    for (const pgn_scan::GameRecord& game : games)
        offsets.push_back(game.offset);
    return offsets;
}

// Names understood, or else the letters with their case set aside.
pgn_scan::Query playerQuery(const std::string& text, pgn_scan::Match match, bool names)
{
    pgn_scan::Query query;
    query.texts.push_back(pgn_scan::playerCondition(text, match, !names));
    query.texts.back().playerNames = names;
    return query;
}

std::string inCase(std::string text, bool upper)
{
    for (char& c : text)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(NameSearch, LetterCaseNeverCountsAndANameFindsWhatItsLettersStart)
{
    // Surnames with particles and apostrophes as the files spell them, a
    // given name, a wildcard.
    const char* names[] = {"O'Kelly",  "O'Kelly de Galway", "de Firmian", "van der Wiel", "Van Wely",     "Le Quang",
                           "Kasparov", "Polgar, J",         "K*ov",       "Alexander, C", "Nimzowitsch A"};
    for (const char* file : {"gnuchess_book_1.02_sample.pgn", "twic0920.pgn", "vanreek_dortmund.pgn"}) {
        const std::string path = testkit::sourceFile(file);
        const model::File games = model::readFile(testkit::readFile(path));
        for (const char* name : names)
            for (const pgn_scan::Match match : {pgn_scan::Match::Prefix, pgn_scan::Match::Exact}) {
                const std::string what =
                    std::string(file) + ": " + name + (match == pgn_scan::Match::Exact ? " exact" : "");
                const std::vector<std::uint64_t> found = offsetsOf(collect(path, playerQuery(name, match, true)).games);
                for (const bool upper : {false, true})
                    EXPECT_EQ(offsetsOf(collect(path, playerQuery(inCase(name, upper), match, true)).games), found)
                        << what;
                const std::vector<std::uint64_t> plain =
                    offsetsOf(model::findGames(games, playerQuery(name, match, false)));
                EXPECT_TRUE(std::includes(found.begin(), found.end(), plain.begin(), plain.end()))
                    << what << ": " << found.size() << " found, " << plain.size() << " by its letters";
            }
    }
}
