#pragma once
// A query made ready for the scan: the tags it reads, and a game's conditions
// tested tag by tag as the header goes by. When a tag occurs more than once
// in a header, its last value counts (as for the values reported).

#include "PgnScan.h"
#include "Query.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgnscan {

// What a tag name means to the scan.
struct TagRole {
    int roster = -1;             // index among the eight roster tags (a repeat starts a new game)
    int record = -1;             // index of the value in a GameRecord
    int number = -1;             // 0 Date, 1 WhiteElo, 2 BlackElo: read for a range
    std::vector<int> slots;      // text conditions reading it
};

class QueryMatcher {
public:
    static constexpr std::size_t kRecordTags = 10;
    // Names in GameRecord order.
    static const std::array<std::string_view, kRecordTags> kRecordNames;

    explicit QueryMatcher(const Query& query);

    void setEncoding(Encoding encoding) { encoding_ = encoding; }
    Encoding encoding() const { return encoding_; }
    // Null for a tag that means nothing to the scan.
    const TagRole* roleOf(std::string_view name) const;

    void beginGame();
    void onTag(const TagRole& role, std::string_view raw);
    bool matches() const;

private:
    struct Slot {
        std::size_t condition;
    };
    bool textMatches(const TextCondition& condition, std::string_view raw);

    std::vector<TextCondition> texts_;   // the query's, text folded when case is ignored
    std::vector<RangeCondition> ranges_;
    std::vector<Slot> slots_;
    std::vector<std::vector<std::pair<std::string, TagRole>>> byLength_;
    Encoding encoding_ = Encoding::Utf8;

    std::vector<char> slotHolds_;        // per slot, for the current game
    std::array<std::optional<long>, 3> numbers_;
    std::string decoded_, folded_;
};

// The year of a Date value ("1990.03.??" is 1990): its first four characters
// when they are digits and no digit follows; nothing otherwise.
std::optional<long> yearOf(std::string_view date);
// An Elo value: digits only (blanks around allowed); nothing otherwise.
std::optional<long> eloOf(std::string_view elo);

}  // namespace pgnscan
