#pragma once
// A query made ready for the scan: the tags it reads, and a game's conditions
// tested tag by tag as the header goes by. When a tag occurs more than once
// in a header, its last value counts (as for the values reported).

#include "PgnScan.h"
#include "Query.h"

#include <array>
#include <cstdint>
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
    const TagRole* roleOf(std::string_view name) const
    {
        for (std::size_t at = hashOf(name);; at = (at + 1) & tableMask_) {
            const std::uint32_t index = table_[at];
            if (index == 0)
                return nullptr;
            const Entry& entry = entries_[index - 1];
            if (entry.name.size() == name.size() && sameBytes(entry.name.data(), name.data(), name.size()))
                return &entry.role;
        }
    }

    void beginGame();
    void onTag(const TagRole& role, std::string_view raw)
    {
        if (!role.slots.empty() || role.number >= 0)   // most tags are only reported
            test(role, raw);
    }
    bool matches() const;

private:
    void test(const TagRole& role, std::string_view raw);
    struct Slot {
        std::size_t condition;
    };
    bool textMatches(const TextCondition& condition, std::string_view raw);
    bool textMatchesSlowly(const TextCondition& condition, std::string_view raw);

    std::vector<TextCondition> texts_;   // the query's, text folded when case is ignored
    // Per condition: its text is ASCII without quotes or backslashes, so a
    // value's raw bytes can be compared as they are (escapes and encodings
    // cannot change what such a text matches).
    std::vector<char> plainText_;
    std::vector<RangeCondition> ranges_;
    std::vector<Slot> slots_;
    // Roles by name in an open-addressed table: every header tag is looked up.
    struct Entry {
        std::string name;
        TagRole role;
    };
    std::size_t hashOf(std::string_view name) const
    {
        if (name.empty())
            return 0;
        const auto first = static_cast<unsigned char>(name.front());
        const auto last = static_cast<unsigned char>(name.back());
        const auto middle = static_cast<unsigned char>(name[name.size() / 2]);
        return (name.size() * 97 + first * 31 + middle * 7 + last) & tableMask_;
    }
    static bool sameBytes(const char* a, const char* b, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)   // tag names are short: no call
            if (a[i] != b[i])
                return false;
        return true;
    }
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> table_;   // index into entries_ + 1; 0 is free
    std::size_t tableMask_ = 0;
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
