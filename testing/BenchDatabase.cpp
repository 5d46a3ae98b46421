/*
 * Builds benchmark databases and measures raw read speed. writeBenchDatabase runs the book builder
 * over the test sources into path, reads the result back, finds where every Site and Round value
 * ends, and appends further copies, each optionally marked at those points so no two games repeat.
 * benchDatabaseFromArguments takes an existing file from the command line or builds one, and
 * plainRead gives the baseline of reading the whole file.
 */
#include "testing/BenchDatabase.h"

#include "lib/book/BookBuilder.h"
#include "testing/TestData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace testkit {

namespace {

// Where a tag line's value ends (its closing quote) for every Site and Round
// line of the database.
std::vector<std::size_t> valueEnds(const std::string& book, const std::string& tagStart)
{
    // Only hits at the start of a line count; searching on from at + 1 moves past each hit. Each
    // stored end is the position of the closing quote.
    std::vector<std::size_t> ends;
    for (std::size_t at = book.find(tagStart); at != std::string::npos; at = book.find(tagStart, at + 1))
        if (at == 0 || book[at - 1] == '\n')
            ends.push_back(book.find("\"]", at + tagStart.size()));
    return ends;
}

}  // namespace

bool writeBenchDatabase(const std::string& path, int copies, bool vary, std::string& error)
{
    book::BuildOptions options;
    options.inputs = {testDataFile("sources")};
    options.output = path;
    options.outputEncoding = pgn_text::Encoding::Cp1252;
    std::ostringstream messages;
    if (!book::BookBuilder(options, messages).run()) {
        error = messages.str();
        return false;
    }
    const std::string book = readFile(path);
    std::vector<std::size_t> marks = valueEnds(book, "[Site \"");
    std::vector<std::size_t> rounds = valueEnds(book, "[Round \"");
    // Site and Round ends are merged and sorted so one pass over the book inserts both kinds of
    // marker in file order.
    marks.insert(marks.end(), rounds.begin(), rounds.end());
    std::sort(marks.begin(), marks.end());

    // Appending keeps copy 0, the builder's own output, at the start of the file.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (int copy = 1; copy < copies; ++copy) {
        if (!vary) {
            out << book;
            continue;
        }
        const std::string site = " #" + std::to_string(copy), round = "." + std::to_string(copy);
        std::size_t from = 0;
        for (const std::size_t mark : marks) {
            out.write(book.data() + from, std::streamsize(mark - from));
            // The line holding this mark is found by searching back for its newline; a line
            // beginning with [Site gets the Site text, any other the Round text. For copy 3, Site
            // "Here" becomes "Here #3" and Round "1" becomes "1.3".
            out << (book.compare(book.rfind('\n', mark) + 1, 6, "[Site ") == 0 ? site : round);
            from = mark;
        }
        // The tail after the last mark, so each copy is the whole book plus its insertions.
        out.write(book.data() + from, std::streamsize(book.size() - from));
    }
    // Flushing reports any failure of the appended writes as one error.
    if (!out.flush()) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

std::uint64_t plainRead(const std::string& path)
{
    // Static, so the one-million-byte buffer is allocated once across calls.
    static std::vector<char> buffer(1000000);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::uint64_t total = 0;
    // Stops at end of file or at a read error; the bytes counted so far are returned.
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::uint64_t>(got);
    ::close(fd);
    return total;
}

std::string benchDatabaseFromArguments(int argc, char** argv, const std::filesystem::path& folder)
{
    std::string database;
    int copies = 50;
    // Arguments are read in pairs, so a last flag without a value is ignored, and an unknown flag
    // is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--db") == 0)
            database = argv[i + 1];
        else if (std::strcmp(argv[i], "--copies") == 0)
            copies = std::atoi(argv[i + 1]);
    }
    // A given database wins, and --copies then has no effect.
    if (!database.empty())
        return database;
    std::printf("building the database (%d copies of the test games)...\n", copies);
    database = (folder / "games.pgn").string();
    std::string error;
    if (!writeBenchDatabase(database, copies, true, error)) {
        std::fprintf(stderr, "cannot build the database: %s\n", error.c_str());
        std::exit(1);
    }
    return database;
}

}  // namespace testkit
