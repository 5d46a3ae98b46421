/*
 * Turns a CheckResult into the text that --check prints. A read error is printed alone. Otherwise
 * the report is a summary line, one line per fault found, and a closing OK line when the result's
 * ok() holds. Each fault line gives its count and the offsets kept in firstOffsets, with an
 * ellipsis when the count is larger than that list.
 */
#include "tools/tarnel-book/CheckReport.h"

#include "lib/book/BookLayout.h"
#include "lib/book/HeaderCheck.h"

namespace book {

namespace {

// The unit and the word "offset" take their plural forms independently: count says how many faults
// there are, and firstOffsets says how many are listed. For example, count 5 with offsets {10,
// 900} prints "5 games, at offsets 10, 900, ...".
void printFault(std::ostream& out, const std::string& what, const CheckFault& fault, const char* unit = "game")
{
    out << "  " << what << ": " << fault.count << ' ' << unit << (fault.count == 1 ? "" : "s") << ", at offset";
    if (fault.firstOffsets.size() > 1)
        out << 's';
    const char* separator = " ";
    for (std::uint64_t offset : fault.firstOffsets) {
        out << separator << offset;
        separator = ", ";
    }
    if (fault.count > fault.firstOffsets.size())
        out << ", ...";
    out << '\n';
}

}  // namespace

void printCheckReport(std::ostream& out, const std::string& path, const CheckResult& r)
{
    // Only the read error is printed here; main exits with status 2 in this case.
    if (!r.readError.empty()) {
        out << path << ": cannot read: " << r.readError << '\n';
        return;
    }
    out << path << ": " << r.size << " bytes, " << r.games << " games, longest " << r.longestGame << " bytes\n";
    // Only these two start codes get a line; any other value of startCode prints nothing.
    if (r.startCode == -211)
        out << "  code -211: the file does not begin with a game marker [Event \"\n";
    else if (r.startCode == -219)
        out << "  code -219: no game marker [Event \" where the search first reads\n";
    // There is one line per missing-tag code, naming the pattern that tagPatternOf gives for that
    // code.
    for (const auto& [code, fault] : r.missingTags)
        printFault(out,
                   "code " + std::to_string(code) + ": " + std::string(tagPatternOf(code)) +
                       " not inside its 60-byte window",
                   fault);
    if (r.tooLongGames.count)
        printFault(out,
                   "note: longer than one 1,000,000-byte chunk can hold (readers that need a whole game in a chunk "
                   "stop here; ours does not)",
                   r.tooLongGames);
    if (r.nulBytes.count)
        printFault(out, "note: NUL bytes (a NUL-terminated scan stops here; ours does not)", r.nulBytes, "byte");
    if (r.tooBig)
        out << "  larger than " << kMaxBookBytes << " bytes: later games cannot be reached\n";
    // The OK line follows the fault lines, so it appears only when ok() holds for the result as a
    // whole.
    if (r.ok())
        out << "  OK: the search reads every game\n";
}

}  // namespace book
