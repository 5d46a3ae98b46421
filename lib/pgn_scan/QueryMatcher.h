#pragma once
// A query made ready for the scan: the tags it reads, and a game's conditions
// tested tag by tag as the header goes by. When a tag occurs more than once
// in a header, its last value counts (as for the values reported).

#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_scan/Query.h"
#include "lib/pgn_text/PlayerName.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgn_scan {

// What a tag name means to the scan.
struct TagRole {
    int roster = -1;         // index among the eight roster tags (a repeat starts a new game)
    int record = -1;         // index of the value in a GameRecord
    int number = -1;         // 0 Date, 1 WhiteElo, 2 BlackElo: read for a range
    std::vector<int> slots;  // text conditions reading it
    bool plainName = false;  // made of the characters a tag line's name may hold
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
        std::uint64_t word = 0;
        std::memcpy(&word, name.data(), name.size() < 8 ? name.size() : 8);
        return find(name, word);
    }
    // The same, when 8 bytes can be read from name.data() whatever its size:
    // the name's first 8 bytes are then one load.
    const TagRole* roleOfPadded(std::string_view name) const
    {
        std::uint64_t word;
        std::memcpy(&word, name.data(), 8);
        if (name.size() < 8)
            word &= (std::uint64_t(1) << (8 * name.size())) - 1;
        return find(name, word);
    }

    void beginGame();
    void onTag(const TagRole& role, std::string_view raw)
    {
        if (!role.slots.empty() || role.number >= 0)  // most tags are only reported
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

    std::vector<TextCondition> texts_;  // the query's, text folded when case is ignored
    // Per condition: what its value is compared with beyond plain text.
    struct Beyond {
        std::string pattern;  // with wildcards: the text with the match's own stars added; else empty
        std::vector<pgn_text::PlayerName> player;  // the name sought, when names are understood
        std::string quick;  // with a player: letters any ASCII value naming them holds, lower case (holdsLetters)
    };
    std::vector<Beyond> beyond_;
    // Per condition: its text is ASCII without quotes or backslashes, so a
    // value's raw bytes can be compared as they are (escapes and encodings
    // cannot change what such a text matches).
    std::vector<char> plainText_;
    std::vector<RangeCondition> ranges_;
    std::vector<Slot> slots_;
    // Roles by name in an open-addressed table: every header tag is looked
    // up. A slot holds a name's size and first 8 bytes, so that most looks
    // compare one word.
    struct Entry {
        std::string name;
        TagRole role;
    };
    struct Slot8 {
        std::uint64_t word = 0;  // the name's first 8 bytes, zeros after its end
        std::uint32_t size = 0;
        std::uint32_t entry = 0;  // index into entries_ + 1; 0 is free
    };
    std::size_t hashOf(std::uint64_t word, std::size_t size) const
    {
        return static_cast<std::size_t>(((word ^ size) * 0x9E3779B97F4A7C15ull) >> 40) & tableMask_;
    }
    const TagRole* find(std::string_view name, std::uint64_t word) const
    {
        for (std::size_t at = hashOf(word, name.size());; at = (at + 1) & tableMask_) {
            const Slot8& slot = table_[at];
            if (slot.entry == 0)
                return nullptr;
            if (slot.word == word && slot.size == name.size()) {
                const Entry& entry = entries_[slot.entry - 1];
                if (name.size() <= 8 || std::memcmp(entry.name.data() + 8, name.data() + 8, name.size() - 8) == 0)
                    return &entry.role;
            }
        }
    }
    std::vector<Entry> entries_;
    std::vector<Slot8> table_;
    std::size_t tableMask_ = 0;
    Encoding encoding_ = Encoding::Utf8;

    std::vector<char> slotHolds_;  // per slot, for the current game
    std::array<std::optional<long>, 3> numbers_;
    std::string decoded_, folded_;
};

}  // namespace pgn_scan
