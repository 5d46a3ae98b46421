/*
 * Parses tarnel-find's arguments with a table of options. Each entry lists an option's spellings,
 * whether it takes a value, and a function that applies it to a Reading. parseFindCommandLine
 * passes the arguments through ArgumentReader, looks up each option by name, and calls the
 * function the table gives for it. Match mode, case folding and --name are only recorded while
 * reading and are set on every text condition after the loop, so where they sit on the line does
 * not matter. Clashes between output options are caught as they appear, those with --tree and
 * --players once everything has been read, and the reader's fault becomes the line's error.
 */
#include "tools/tarnel-find/FindCommandLine.h"

#include "tools/common/ArgumentReader.h"

#include <cstdint>

namespace pgn_scan {

const char* const kFindUsage = "usage: tarnel-find [conditions] [output] FILE...\n"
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
                               "  --name               --white, --black and --player read names however a\n"
                               "                       file writes them: Kasparov finds \"Garry Kasparov\",\n"
                               "                       \"Kasparov, G.\", \"Kasparov G\"; \"Kasparov, G\" those\n"
                               "                       whose given name starts with G\n"
                               "  In any value, ? stands for one letter and * for any run of letters.\n"
                               "  --position FEN       the main line passes through this position\n"
                               "  --moves \"e4 c5 Nf3\"  ... through the position after these moves from the\n"
                               "                       start (transpositions count; move numbers allowed)\n"
                               "  --opening TEXT       the opening's name holds TEXT, case and accents aside\n"
                               "                       (named by the last named position the game reaches)\n"
                               "  A file indexed by tarnel-index is answered from its index while it is\n"
                               "  unchanged (the same games, tree and order as reading the file);\n"
                               "  --no-index           read the file's games instead\n"
                               "\n"
                               "A file compressed with gzip, bzip2, xz or zstd, or a zip archive (its .pgn\n"
                               "members in order), is read as its text: offsets count in the text, and\n"
                               "--json adds \"compressed\" with the format; a game of a zip archive of\n"
                               "several PGN files is named by its file there (\"member\" in --json).\n"
                               "\n"
                               "Output (one line per game by default: offset, date, White, Black, result,\n"
                               "event, separated by tabs, after the file name when there are several files):\n"
                               "  --count              the number of games found per file\n"
                               "  --pgn                the games' text exactly as in the file\n"
                               "  --json               one JSON object per game and line\n"
                               "  --tree               the moves played from that position (the start when\n"
                               "                       none is given), one line each: move, games, White\n"
                               "                       wins, draws, Black wins, unfinished games, White's\n"
                               "                       score in % of the finished ones, average Elo of the\n"
                               "                       side to move; \"(end)\" for games ending there,\n"
                               "                       \"(unreadable)\" for those whose next move cannot be\n"
                               "                       played; with --json one object per move\n"
                               "  --players            the players of the games found, one line each: the\n"
                               "                       spelling most used, games, as White, as Black,\n"
                               "                       score in %, first and last year, highest Elo, and\n"
                               "                       every spelling with its games (spellings of one\n"
                               "                       player grouped as --name reads them); with --json\n"
                               "                       one object per player\n"
                               "  --unique             of games that repeat one another, the first only:\n"
                               "                       the same players (however spelled), result and\n"
                               "                       main-line moves (however written)\n"
                               "  --limit N            stop after N games\n"
                               "  --encoding NAME      read the files as utf-8, cp1252, latin1, cp437 or cp850\n"
                               "                       (else told from their first letters beyond ASCII)\n"
                               "  -o FILE              write to FILE (through a temporary file) instead of\n"
                               "                       standard output\n"
                               "\n"
                               "Exit status: 0 when games were found, 1 when none, 2 on an error.\n";

namespace {

// The command line as it is read: the options met so far; the reader keeps the first fault.
struct Reading {
    // Holds a reference to the reader, so a Reading must not outlive the ArgumentReader it was
    // built with.
    explicit Reading(tools::ArgumentReader& reader) : reader(reader) {}
    tools::ArgumentReader& reader;
    FindCommandLine line;
    // Applies to every text condition, wherever it appears on the line; a later --exact or
    // --contains replaces an earlier one.
    Match match = Match::Prefix;
    bool ignoreCase = false;
    bool playerNames = false;
    // Tells a chosen output apart from the default value of line.output. Repeating the same
    // option, as in --json --json, is therefore accepted, while two different ones, as in --json
    // --pgn, fail.
    bool outputChosen = false;

    // The fault goes to the reader, and parsing carries on with the next argument.
    void fail(std::string message) { reader.fail(std::move(message)); }
    void setOutput(FindCommandLine::Output output, const std::string& name)
    {
        if (outputChosen && line.output != output)
            fail(name + " cannot go with another output option");
        // The output is set even when it clashes, so the last one given stays in line.output next
        // to the recorded fault.
        line.output = output;
        outputChosen = true;
    }
};

// One option: its names, whether it takes a value, and what it does.
struct Option {
    std::vector<std::string> names;
    bool takesValue;
    // A plain function pointer, so only lambdas without captures fit the table.
    void (*apply)(Reading& reading, const std::string& name, const std::string& value);
};

// One function serves seven options, with the option name choosing the tag; for example, "--eco
// B2" adds tagCondition("ECO", "B2"). A name missing from kTagOptions adds nothing, so this list
// and the names in the first entry of options() must agree.
void addTag(Reading& r, const std::string& name, const std::string& value)
{
    static const std::pair<const char*, const char*> kTagOptions[] = {
        {"--white", "White"}, {"--black", "Black"},   {"--event", "Event"}, {"--site", "Site"},
        {"--round", "Round"}, {"--result", "Result"}, {"--eco", "ECO"}};
    for (const auto& [option, tag] : kTagOptions)
        if (name == option)
            r.line.query.texts.push_back(tagCondition(tag, value));
}

// The table is built once, on the first call. optionNamed searches it in order, so if two entries
// shared a spelling, the first would win.
const std::vector<Option>& options()
{
    using Output = FindCommandLine::Output;
    static const std::vector<Option> table = {
        {{"--white", "--black", "--event", "--site", "--round", "--result", "--eco"}, true, addTag},
        {{"--player"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             r.line.query.texts.push_back(playerCondition(value));
         }},
        {{"--tag"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             // The first '=' splits the argument, so the value may itself contain '='. For
             // example, "A=b=c" gives the name A and the value "b=c". An '=' at position 0 would
             // leave an empty name, which is refused, while an empty value is accepted.
             const std::size_t eq = value.find('=');
             if (eq == std::string::npos || eq == 0)
                 r.fail("--tag needs NAME=VALUE, not '" + value + "'");
             else
                 r.line.query.texts.push_back(tagCondition(value.substr(0, eq), value.substr(eq + 1)));
         }},
        {{"--year", "--elo"},
         true,
         [](Reading& r, const std::string& name, const std::string& value) {
             // An empty optional from parseRange means the text was not a range; the option name
             // then chooses between a Year range and a BothElo range.
             const auto range = parseRange(value);
             if (!range)
                 r.fail(name + " needs a range such as 1990-1999, 2010-, -1950 or 2001, not '" + value + "'");
             else
                 r.line.query.ranges.push_back({name == "--year" ? RangeOf::Year : RangeOf::BothElo, *range});
         }},
        {{"--exact"}, false, [](Reading& r, const std::string&, const std::string&) { r.match = Match::Exact; }},
        {{"--contains"}, false, [](Reading& r, const std::string&, const std::string&) { r.match = Match::Contains; }},
        {{"--name"}, false, [](Reading& r, const std::string&, const std::string&) { r.playerNames = true; }},
        {{"--ignore-case", "-i"},
         false,
         [](Reading& r, const std::string&, const std::string&) { r.ignoreCase = true; }},
        {{"--count"},
         false,
         [](Reading& r, const std::string& name, const std::string&) { r.setOutput(Output::Count, name); }},
        {{"--pgn"},
         false,
         [](Reading& r, const std::string& name, const std::string&) { r.setOutput(Output::Pgn, name); }},
        {{"--json"},
         false,
         [](Reading& r, const std::string& name, const std::string&) { r.setOutput(Output::Json, name); }},
        {{"--position"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             // Whichever of --position and --moves comes second records the fault, in either
             // order. The value is still stored.
             if (r.line.positionMoves)
                 r.fail("--position cannot go with --moves");
             r.line.positionFen = value;
         }},
        {{"--moves"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             if (r.line.positionFen)
                 r.fail("--moves cannot go with --position");
             r.line.positionMoves = value;
         }},
        {{"--opening"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             if (value.empty())
                 r.fail("--opening needs a name, or part of one");
             r.line.opening = value;
         }},
        {{"--unique"}, false, [](Reading& r, const std::string&, const std::string&) { r.line.unique = true; }},
        {{"--no-index"}, false, [](Reading& r, const std::string&, const std::string&) { r.line.noIndex = true; }},
        {{"--players"}, false, [](Reading& r, const std::string&, const std::string&) { r.line.players = true; }},
        {{"--tree"}, false, [](Reading& r, const std::string&, const std::string&) { r.line.tree = true; }},
        {{"--encoding"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             // The optional result is stored as it is, so an unknown name leaves encoding empty as
             // well as recording the fault.
             r.line.encoding = pgn_text::parseEncoding(value);
             if (!r.line.encoding)
                 r.fail("--encoding takes utf-8, cp1252, latin1, cp437 or cp850, not '" + value + "'");
         }},
        {{"--limit"},
         true,
         [](Reading& r, const std::string&, const std::string& value) {
             // The lower bound of 1 refuses 0, and UINT64_MAX lets any number of games that fits
             // be given.
             if (const auto limit = tools::readWholeNumber(value, 1, UINT64_MAX))
                 r.line.limit = *limit;
             else
                 r.fail("--limit needs a number of games above 0, not '" + value + "'");
         }},
        {{"-o", "--output"},
         true,
         [](Reading& r, const std::string& name, const std::string& value) {
             if (value.empty())
                 r.fail(name + " needs a file name");
             r.line.outputPath = value;
         }},
        {{"-h", "--help"}, false, [](Reading& r, const std::string&, const std::string&) { r.line.help = true; }},
    };
    return table;
}

// The pointer points into the static table and stays valid for the rest of the program.
const Option* optionNamed(const std::string& name)
{
    for (const Option& option : options())
        for (const std::string& n : option.names)
            if (n == name)
                return &option;
    return nullptr;
}

}  // namespace

FindCommandLine parseFindCommandLine(const std::vector<std::string>& args)
{
    tools::ArgumentReader reader(args);
    Reading reading(reader);
    while (reader.next()) {
        const std::string& name = reader.name();
        if (!reader.isOption()) {
            reading.line.files.push_back(name);
            continue;
        }
        const Option* option = optionNamed(name);
        // The reader records the unknown option, and parsing continues so that later file names
        // are still collected.
        if (!option) {
            reader.unknown();
            continue;
        }
        std::string value;
        if (option->takesValue) {
            // With no value, the option is not applied at all; no fault is added here.
            const std::optional<std::string> given = reader.value();
            if (!given)
                continue;
            value = *given;
        }
        option->apply(reading, name, value);
    }
    FindCommandLine& line = reading.line;
    // Running this after the loop lets "--exact --white X" and "--white X --exact" mean the same,
    // and gives every condition one shared mode.
    for (TextCondition& condition : line.query.texts) {
        condition.match = reading.match;
        condition.ignoreCase = reading.ignoreCase;
        // Only conditions on exactly White, exactly Black, or the two together take --name. A
        // --tag White=... condition comes from the same tagCondition call as --white, so it takes
        // --name as well.
        const bool names = condition.tags == std::vector<std::string>{"White", "Black"} ||
                           condition.tags == std::vector<std::string>{"White"} ||
                           condition.tags == std::vector<std::string>{"Black"};
        condition.playerNames = reading.playerNames && names;
    }
    // These checks wait until the end because an output option may come before or after --tree or
    // --players.
    if (line.tree && (line.output == FindCommandLine::Output::Count || line.output == FindCommandLine::Output::Pgn))
        reading.fail("--tree gives moves, not games: it goes with --json only");
    if (line.players &&
        (line.tree || line.output == FindCommandLine::Output::Count || line.output == FindCommandLine::Output::Pgn))
        reading.fail("--players gives players, not games or moves: it goes with --json only");
    // --help needs no file, so only a search without files fails.
    if (!line.help && line.files.empty())
        reading.fail("no PGN file given");
    // This is read after the checks above, so their faults also reach the caller.
    line.error = reader.error();
    return line;
}

}  // namespace pgn_scan
