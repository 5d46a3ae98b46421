/*
 * Turns tarnel-find's arguments into a FindCommandLine in one pass. Each tag option adds a text
 * condition to the query, and --year and --elo add ranges. --exact, --contains and --ignore-case
 * are applied to every text condition only after the loop. Only the first error is kept, and the
 * loop goes on after it, so later arguments are still read.
 */
#include "FindCommandLine.h"

#include <cstdlib>

namespace pgnscan {

// Printed by main for --help; it describes the options parsed below.
const char* const kFindUsage =
    "usage: tarnel-find [conditions] [output] FILE...\n"
    "Finds games in PGN files as they are, in one pass over each file.\n"
    "\n"
    "Conditions (all must hold; a game without the tag fails):\n"
    "  --white P  --black P  --player P (White or Black)\n"
    "  --event P  --site P  --round P  --result R  --eco P\n"
    "  --tag NAME=VALUE     any tag by its name (Opening, TimeControl, ...)\n"
    "  --year A-B           year of Date: 1990-1999, 2010-, -1950, 2001\n"
    "  --elo A-B            WhiteElo and BlackElo both in the range\n"
    "  Values are prefixes of the tag's value, letter case counting, unless\n"
    "  --exact              the whole value\n"
    "  --contains           anywhere in the value\n"
    "  --ignore-case        letter case and accents set aside (leko finds Lékó)\n"
    "\n"
    "Output (one line per game by default: offset, date, White, Black, result,\n"
    "event, separated by tabs, after the file name when there are several files):\n"
    "  --count              the number of games found per file\n"
    "  --pgn                the games' text exactly as in the file\n"
    "  --json               one JSON object per game and line\n"
    "  --limit N            stop after N games\n"
    "  -o FILE              write to FILE (through a temporary file) instead of\n"
    "                       standard output\n"
    "\n"
    "Exit status: 0 when games were found, 1 when none, 2 on an error.\n";

namespace {

// Only plain digits pass, so a sign or a space is refused. With at most 18 digits the value stays
// below 10^18, well inside 64 bits, so strtoull cannot overflow.
bool parseCount(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

FindCommandLine parseFindCommandLine(const std::vector<std::string>& args)
{
    FindCommandLine line;
    // Keeps the first message only, so the user sees the earliest problem.
    const auto fail = [&line](std::string message) {
        if (line.error.empty())
            line.error = std::move(message);
    };
    Match match = Match::Prefix;
    bool ignoreCase = false;
    bool outputChosen = false;
    // The same output option twice is accepted, as in --json --json; two different ones, as in
    // --json --pgn, are an error.
    const auto setOutput = [&](FindCommandLine::Output output, const std::string& name) {
        if (outputChosen && line.output != output)
            fail(name + " cannot go with another output option");
        line.output = output;
        outputChosen = true;
    };

    static const std::pair<const char*, const char*> kTagOptions[] = {
        {"--white", "White"}, {"--black", "Black"}, {"--event", "Event"}, {"--site", "Site"},
        {"--round", "Round"}, {"--result", "Result"}, {"--eco", "ECO"}};

    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", an empty argument and everything after "--" count as file names.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            line.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Options with a value take it from the next argument or after '='.
        std::string name = arg, value;
        bool hasValue = false;
        // Only long options are split at '=': "--white=Carl" gives the value Carl, and "--white="
        // an empty one. "-o=x" stays whole and is reported as an unknown option.
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        // The next argument is taken as the value even when it starts with '-'. In "--white
        // --black" the value is "--black", and ++i keeps it from being read again as an option or
        // a file.
        const auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size()) {
                fail(name + " needs a value");
                return false;
            }
            value = args[++i];
            return true;
        };

        bool known = false;
        for (const auto& [option, tag] : kTagOptions) {
            if (name == option) {
                known = true;
                if (takeValue())
                    line.query.texts.push_back(tagCondition(tag, value));
            }
        }
        if (known)
            continue;
        if (name == "--player") {
            if (takeValue())
                line.query.texts.push_back(playerCondition(value));
        } else if (name == "--tag") {
            if (takeValue()) {
                const std::size_t eq = value.find('=');
                // A missing '=' or an empty NAME is refused, but an empty VALUE, as in Opening=,
                // is kept.
                if (eq == std::string::npos || eq == 0)
                    fail("--tag needs NAME=VALUE, not '" + value + "'");
                else
                    line.query.texts.push_back(tagCondition(value.substr(0, eq), value.substr(eq + 1)));
            }
        } else if (name == "--year" || name == "--elo") {
            if (takeValue()) {
                const auto range = parseRange(value);
                if (!range)
                    fail(name + " needs a range such as 1990-1999, 2010-, -1950 or 2001, not '" + value + "'");
                else
                    line.query.ranges.push_back({name == "--year" ? RangeOf::Year : RangeOf::BothElo, *range});
            }
        } else if (name == "--exact" && !hasValue) {
            match = Match::Exact;
        } else if (name == "--contains" && !hasValue) {
            match = Match::Contains;
        } else if ((name == "--ignore-case" || name == "-i") && !hasValue) {
            ignoreCase = true;
        } else if (name == "--count" && !hasValue) {
            setOutput(FindCommandLine::Output::Count, name);
        } else if (name == "--pgn" && !hasValue) {
            setOutput(FindCommandLine::Output::Pgn, name);
        } else if (name == "--json" && !hasValue) {
            setOutput(FindCommandLine::Output::Json, name);
        } else if (name == "--limit") {
            // parseCount leaves limit as it was when it fails. "--limit 0" parses but is refused,
            // since 0 is kept to mean no limit.
            if (takeValue() && (!parseCount(value, line.limit) || line.limit == 0))
                fail("--limit needs a number of games above 0, not '" + value + "'");
        } else if (name == "-o" || name == "--output") {
            if (takeValue()) {
                // An empty outputPath otherwise means standard output, so "-o ''" has to be
                // refused here.
                if (value.empty())
                    fail(name + " needs a file name");
                line.outputPath = value;
            }
        } else if ((name == "-h" || name == "--help") && !hasValue) {
            line.help = true;
        } else {
            // A flag written with '=', such as --count=1, also lands here, because the flag
            // branches need !hasValue.
            fail("unknown option " + arg);
        }
    }
    // These settings apply wherever they stood among the arguments: "--white Carl --exact" matches
    // White exactly. Ranges are not affected.
    for (TextCondition& condition : line.query.texts) {
        condition.match = match;
        condition.ignoreCase = ignoreCase;
    }
    // --help or an earlier error takes precedence over a missing file name.
    if (!line.help && line.error.empty() && line.files.empty())
        fail("no PGN file given");
    return line;
}

}  // namespace pgnscan
