// The scan against pgn-extract for the criteria both understand: players by
// colour or either colour, result and ECO, as case-sensitive prefixes.

#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_scan/tests/ScanCollect.h"
#include "lib/pgn_text/TagLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// Debian puts it in its games folder, off root's PATH.
std::string pgnExtract()
{
    // An empty result means the program was found in neither place, and the test then skips.
    return testkit::findProgram("pgn-extract", "/usr/games/pgn-extract");
}

// Returns everything the command writes to standard output, or an empty string if the pipe cannot
// be opened; the command's exit status is not looked at.
std::string run(const std::string& command)
{
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    ::pclose(pipe);
    return out;
}

std::string orUnknown(const std::string& value)
{
    // Used on both sides, so a missing tag and a "?" value give the same key in keyOf and in
    // extractedKeys.
    return value.empty() ? "?" : value;
}

// White, Black, Result and Date of each game pgn-extract writes, decoded as
// the scan decodes the file.
std::vector<std::string> extractedKeys(const std::string& output, pgn_scan::Encoding encoding)
{
    // A line is a tag if it starts with '[' and has at least three bytes after its first space.
    // For example, in `[White "A"]` the space is at 6, the name is substr(1, 5) = "White" and the
    // value is substr(8, 11 - 6 - 4 = 1) = "A". This assumes the line ends in `"]` with no CR.
    std::vector<std::string> keys;
    std::map<std::string, std::string> tags;
    // Pushes one key per game that had tags. tags[...] inserts missing names, which does no harm
    // because the map is cleared right after.
    const auto flush = [&] {
        if (!tags.empty())
            keys.push_back(orUnknown(tags["White"]) + "|" + orUnknown(tags["Black"]) + "|" + orUnknown(tags["Result"]) +
                           "|" + orUnknown(tags["Date"]));
        tags.clear();
    };
    std::size_t start = 0;
    bool inHeader = false;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t space = line.find(' ');
        if (!line.empty() && line[0] == '[' && space != std::string::npos && line.size() > space + 3) {
            // A tag line after any other line begins a new game, so the previous game's tags are
            // written out first; tag lines in a row add to the same game.
            if (!inHeader)
                flush();
            inHeader = true;
            std::string value;
            pgn_text::decodeValue(line.substr(space + 2, line.size() - space - 4), encoding, value);
            tags[line.substr(1, space - 1)] = value;
        } else {
            // Blank lines and move lines end the header.
            inHeader = false;
        }
    }
    // The last game has no later tag line to write it out, so it is flushed here.
    flush();
    return keys;
}

std::string keyOf(const pgn_scan::GameRecord& r)
{
    return orUnknown(r.white) + "|" + orUnknown(r.black) + "|" + orUnknown(r.result) + "|" + orUnknown(r.date);
}

struct Criterion {
    // The flag and the condition's text together make one -T argument; for example "p" and
    // "Carlsen" give '-TpCarlsen'.
    const char* flag;  // pgn-extract's -T letter
    pgn_scan::TextCondition condition;
};

TEST(PgnExtract, SameGamesForPlayerResultAndEcoCriteria)
{
    const std::string program = pgnExtract();
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";
    // The last row joins two conditions, so both tools must combine them in the same way for the
    // lists to agree.
    const std::vector<std::vector<Criterion>> queries = {
        {{"p", pgn_scan::playerCondition("Carlsen")}},
        {{"w", pgn_scan::tagCondition("White", "Capablanca")}},
        {{"b", pgn_scan::tagCondition("Black", "Kasparov")}},
        {{"r", pgn_scan::tagCondition("Result", "1/2")}},
        {{"e", pgn_scan::tagCondition("ECO", "B9")}},
        {{"p", pgn_scan::playerCondition("Carlsen")}, {"r", pgn_scan::tagCondition("Result", "0-1")}},
    };
    for (const std::string& file : testkit::sourceFiles()) {
        // pgn-extract leaves out games whose moves it cannot read; compare
        // only the games it reads at all.
        const Collected all = collect(file);
        // Keys of every game pgn-extract writes with no criteria; only whether a key is present is
        // used later.
        std::map<std::string, int> readable;
        for (const std::string& key :
             extractedKeys(run("'" + program + "' -s --quiet '" + file + "' 2>/dev/null"), all.result.encoding))
            ++readable[key];
        for (const auto& criteria : queries) {
            pgn_scan::Query query;
            std::string flags;
            for (const Criterion& c : criteria) {
                query.texts.push_back(c.condition);
                // Each argument is single-quoted, so the shell passes it as one word.
                flags += std::string(" '-T") + c.flag + c.condition.text + "'";
            }
            std::vector<std::string> ours;
            // Keeps only the scan's matches whose key pgn-extract also wrote when it ran with no
            // criteria.
            for (const pgn_scan::GameRecord& g : collect(file, query).games)
                if (readable.count(keyOf(g)))
                    ours.push_back(keyOf(g));
            const std::string output = run("'" + program + "' -s --quiet" + flags + " '" + file + "' 2>/dev/null");
            // Compared as ordered lists, so both tools must give their games in file order.
            EXPECT_EQ(ours, extractedKeys(output, all.result.encoding)) << file << flags;
        }
    }
}

}  // namespace
