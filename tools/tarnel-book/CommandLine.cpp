/*
 * Parses tarnel-book's arguments into a CommandLine. Bare arguments become inputs, while options
 * fill BuildOptions or switch the mode to Help or Check. ArgumentReader drives the walk and holds
 * any fault it meets. After the loop, a build that parsed without a fault is still refused when it
 * lacks an output or an input. The usage text defined here is what main prints for --help and
 * after an error.
 */
#include "tools/tarnel-book/CommandLine.h"

#include "tools/common/ArgumentReader.h"

namespace book {

// main prints this to standard output for --help, and to standard error after the error line when
// the arguments fail.
const char* const kUsage = "usage: tarnel-book -o DATABASE [options] INPUT...\n"
                           "       tarnel-book --check DATABASE\n"
                           "\n"
                           "Builds the game database the Tarnel search reads (dataTarnel/book_x_xx.pgn)\n"
                           "from PGN files; a folder INPUT stands for its *.pgn files, sorted by name.\n"
                           "\n"
                           "  -o, --output FILE        the database to write (replaced only on success)\n"
                           "  --eol crlf|lf            line ends (default crlf)\n"
                           "  --encoding ENC           output encoding: utf8 (default, what the programs\n"
                           "                           use on Linux), latin1 or cp1252; letters it lacks\n"
                           "                           become '?'\n"
                           "  --input-encoding ENC     auto (default: UTF-8 when a file is valid UTF-8,\n"
                           "                           else cp1252/Latin-1), utf8, latin1 or cp1252\n"
                           "  --all-tags               keep every tag (default: the eight the search\n"
                           "                           reads, then SetUp and FEN); a long header can\n"
                           "                           hide the first move from the move player, which\n"
                           "                           reads 1800 bytes of a game\n"
                           "  --replace-source         let the database replace a source named as the\n"
                           "                           output that is no database yet (its games are\n"
                           "                           then kept only in the database's form)\n"
                           "  --limit-bytes N          stop before the game that would pass N bytes\n"
                           "                           (at most and by default 2147483647)\n"
                           "  -q, --quiet              no progress bar\n"
                           "  --check FILE             report every game the search would stop at;\n"
                           "                           exit status 1 when there is any\n"
                           "  -h, --help               this text\n";

// Options may come in any order and may repeat, with a later value replacing an earlier one.
// Inputs are the exception: they accumulate in the order given.
CommandLine parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    tools::ArgumentReader reader(args);
    // A missing value becomes an empty string, so each branch below always has a string to work
    // with. An empty -o value, for example, still fails the output check after the loop.
    const auto value = [&reader] { return reader.value().value_or(std::string()); };
    while (reader.next()) {
        const std::string& arg = reader.name();
        if (!reader.isOption()) {
            line.build.inputs.push_back(arg);
        } else if (arg == "-h" || arg == "--help") {
            line.mode = CommandLine::Mode::Help;
        } else if (arg == "-o" || arg == "--output") {
            line.build.output = value();
        } else if (arg == "--check") {
            // Build options given alongside --check are still parsed, but main then uses only
            // checkPath.
            line.mode = CommandLine::Mode::Check;
            line.checkPath = value();
        } else if (arg == "--eol") {
            const std::string eol = value();
            if (eol == "crlf")
                line.build.lineEnd = "\r\n";
            else if (eol == "lf")
                line.build.lineEnd = "\n";
            else
                reader.fail("--eol takes crlf or lf");
        } else if (arg == "--encoding") {
            // parseEncoding yields an empty optional for a name it does not know, and that leads
            // to the fault below.
            if (const auto encoding = pgn_text::parseEncoding(value()))
                line.build.outputEncoding = *encoding;
            else
                reader.fail("--encoding takes utf8, latin1 or cp1252");
        } else if (arg == "--input-encoding") {
            const std::string name = value();
            // "auto" clears the setting. Per the usage text, each file is then read as UTF-8 when
            // it is valid UTF-8, and as cp1252/Latin-1 otherwise.
            if (name == "auto")
                line.build.inputEncoding.reset();
            else if (const auto encoding = pgn_text::parseEncoding(name))
                line.build.inputEncoding = encoding;
            else
                reader.fail("--input-encoding takes auto, utf8, latin1 or cp1252");
        } else if (arg == "--all-tags") {
            line.build.allTags = true;
        } else if (arg == "--replace-source") {
            line.build.replaceSource = true;
        } else if (arg == "--limit-bytes") {
            // reader.number checks the range 0..kMaxBookBytes and records the given message when
            // the value is outside it; the tests show that 2147483648 and -5 are refused. Without
            // a valid number, limitBytes keeps its default of 2147483647.
            if (const auto limit = reader.number(0, kMaxBookBytes,
                                                 "--limit-bytes takes a number up to " + std::to_string(kMaxBookBytes)))
                line.build.limitBytes = *limit;
        } else if (arg == "-q" || arg == "--quiet") {
            line.quiet = true;
        } else {
            reader.unknown();
        }
    }
    // The reader's fault is copied first, so the missing-output and missing-input checks below
    // cannot hide it.
    line.error = reader.error();
    // Only a build needs an output and an input; Check and Help need neither.
    if (line.mode == CommandLine::Mode::Build && line.error.empty()) {
        if (line.build.output.empty())
            line.error = "give the database to write with -o FILE";
        else if (line.build.inputs.empty())
            line.error = "give at least one PGN file or folder";
    }
    return line;
}

}  // namespace book
