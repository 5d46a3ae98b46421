/*
 * Formats the summary printed after a build: whether the target was written, the file and game
 * counts with a throughput figure, then one line for each BuildStats counter that is nonzero.
 * Per-tag counters are totalled and then broken down by roster name. The two skip arrays are
 * walked in step with fixed label tables, so each label's position must match the index BuildStats
 * uses for that kind.
 */
#include "tools/tarnel-book/BuildReport.h"

#include <iomanip>

namespace book {

namespace {

// Prints nothing when every tag's count is zero. Otherwise it prints the total, then only the
// nonzero tags in roster order. For example, counts {0, 3, 0, 1} print "what: 4 (" followed by the
// second name with 3 and the fourth name with 1, taking the names from kRosterNames.
void printPerTag(std::ostream& out, const char* what, const std::array<std::uint64_t, kRosterSize>& counts)
{
    std::uint64_t total = 0;
    for (std::uint64_t n : counts)
        total += n;
    if (total == 0)
        return;
    out << "  " << what << ": " << total << " (";
    // The separator starts empty so the first tag listed gets no leading comma.
    const char* separator = "";
    for (std::size_t i = 0; i < kRosterSize; ++i) {
        if (counts[i]) {
            out << separator << kRosterNames[i] << ' ' << counts[i];
            separator = ", ";
        }
    }
    out << ")\n";
}

void printLine(std::ostream& out, const char* what, std::uint64_t count)
{
    if (count)
        out << "  " << what << ": " << count << '\n';
}

}  // namespace

void printBuildReport(std::ostream& out, const BuildStats& s, const std::string& target, bool written, double seconds)
{
    out << (written ? "written " : "not written: ") << target << '\n';
    out << "  files read: " << s.filesRead << " (" << s.bytesRead << " bytes)";
    // Throughput is left out for a zero duration, where the division would be by zero. For
    // example, 50,000,000 bytes in 2.5 s prints " in 2.50 s, 20 MB/s". The stream is then put back
    // to defaultfloat with precision 6, so later numbers written to out are not fixed to zero
    // decimals.
    if (seconds > 0)
        out << " in " << std::fixed << std::setprecision(2) << seconds << " s, " << std::setprecision(0)
            << static_cast<double>(s.bytesRead) / 1e6 / seconds << " MB/s" << std::defaultfloat << std::setprecision(6);
    out << '\n';
    out << "  games read: " << s.gamesRead << ", written: " << s.gamesWritten;
    // The byte count is shown only when a file was actually written.
    if (written)
        out << " (" << s.bytesWritten << " bytes)";
    out << '\n';
    printPerTag(out, "tags filled with the unknown value", s.filled);
    printPerTag(out, "values shortened to fit the search's window", s.shortened);
    printLine(out, "characters replaced by '?' (not in the output encoding, invalid or NUL)", s.charactersReplaced);
    printLine(out, "game markers inside games changed to [Event '", s.markersChanged);
    printLine(out, "files read as cp1252 (Latin-1), not valid UTF-8", s.filesReadAsLatin);

    // Each label sits at the index of the skip kind it names in s.gamesSkipped, so this order must
    // follow the order of those kinds; the same holds for kFileSkips and s.filesSkipped.
    static const char* const kGameSkips[kGameSkipKinds] = {
        "text without any tag skipped", "games skipped: no end (cut off?)",
        "games skipped: longer than one search chunk holds", "games skipped: a line longer than 1 MiB"};
    for (std::size_t i = 0; i < kGameSkipKinds; ++i)
        printLine(out, kGameSkips[i], s.gamesSkipped[i]);
    static const char* const kFileSkips[kFileSkipKinds] = {
        "files skipped: cannot be read", "files skipped: not text", "files skipped: UTF-16",
        "files skipped: the database itself", "files cut short by a read error"};
    for (std::size_t i = 0; i < kFileSkipKinds; ++i)
        printLine(out, kFileSkips[i], s.filesSkipped[i]);
    if (s.stoppedAtLimit)
        out << "  stopped at the size limit of the database; later games left out\n";
}

}  // namespace book
