/*
 * Turns a query into roles per tag name and runs it over one game header at a time. The
 * constructor registers every tag the scan cares about and prepares each text condition: folded
 * text, wildcard pattern, player readings, quick letters and a plain flag. It then indexes the
 * roles in an open-addressed table keyed on a name's size and first 8 bytes. For each game,
 * beginGame clears the state, test stores one result per condition-and-tag slot plus any number a
 * range needs, and matches combines them.
 */
#include "lib/pgn_scan/QueryMatcher.h"

#include "lib/pgn_text/GameSplitter.h"

#include "lib/pgn_text/TagLine.h"
#include "lib/pgn_text/TagPair.h"
#include "lib/pgn_text/TagValues.h"
#include "lib/pgn_text/TextFold.h"
#include "lib/pgn_text/Wildcard.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pgn_scan {

namespace {

constexpr std::string_view kNumberNames[3] = {"Date", "WhiteElo", "BlackElo"};

// A backslash escape or a byte from 0x80 up means the decoded value may differ from the raw bytes.
bool needsDecoding(std::string_view raw)
{
    for (const char c : raw)
        if (c == '\\' || static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// `a` lowered equals `b` (lower case already).
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i])
            return false;
    }
    return true;
}

// Whether ASCII `raw` holds `letters` (lower case) in a row, ignoring case and
// any punctuation or blanks between them: where a surname's first letters
// stand however a file splits its words ("O'Kelly", "De Firmian").
bool holdsLetters(std::string_view raw, std::string_view letters)
{
    for (std::size_t at = 0; at < raw.size(); ++at) {
        std::size_t i = at, k = 0;
        while (k < letters.size() && i < raw.size()) {
            const char c = raw[i] >= 'A' && raw[i] <= 'Z' ? static_cast<char>(raw[i] - 'A' + 'a') : raw[i];
            if (c == letters[k])
                ++k;
            else if (k == 0 || std::isalnum(static_cast<unsigned char>(c)))
                break;
            ++i;
        }
        if (k == letters.size())
            return true;
    }
    return false;
}

bool compare(std::string_view value, std::string_view text, Match match)
{
    switch (match) {
    case Match::Prefix:
        return value.size() >= text.size() && value.compare(0, text.size(), text) == 0;
    case Match::Exact:
        return value == text;
    case Match::Contains:
        return value.find(text) != std::string_view::npos;
    }
    return false;
}

}  // namespace

const std::array<std::string_view, QueryMatcher::kRecordTags> QueryMatcher::kRecordNames = {
    "Event", "Site", "Date", "Round", "White", "Black", "Result", "ECO", "WhiteElo", "BlackElo"};

QueryMatcher::QueryMatcher(const Query& query) : texts_(query.texts), ranges_(query.ranges)
{
    entries_.reserve(64);
    // Finds the entry for a name or adds one, so a name in several lists gets one role with
    // several indices set.
    const auto role = [this](std::string_view name) -> TagRole& {
        for (Entry& entry : entries_)
            if (entry.name == name)
                return entry.role;
        entries_.push_back({std::string(name), TagRole{}});
        return entries_.back().role;
    };
    for (int i = 0; i < 8; ++i)
        role(pgn_text::kRosterNames[i]).roster = i;
    for (std::size_t i = 0; i < kRecordTags; ++i)
        role(kRecordNames[i]).record = static_cast<int>(i);
    // Any Elo range marks both Elo tags; without ranges no number is read.
    for (const RangeCondition& range : ranges_) {  // numbers are read only when a range needs them
        if (range.of == RangeOf::Year)
            role(kNumberNames[0]).number = 0;
        else
            for (int i = 1; i < 3; ++i)
                role(kNumberNames[i]).number = i;
    }
    for (std::size_t c = 0; c < texts_.size(); ++c) {
        TextCondition& condition = texts_[c];
        // The text is folded once here, so only the value needs folding for each game.
        condition.ignoreCase = condition.ignoreCase || condition.playerNames;  // a name's letter case never counts
        if (condition.ignoreCase) {
            std::string folded;
            pgn_text::foldText(condition.text, folded);
            condition.text = folded;
        }
        // One slot per tag of a condition: a player condition gets two, for White and Black, and
        // either may satisfy it.
        for (const std::string& tag : condition.tags) {
            role(tag).slots.push_back(static_cast<int>(slots_.size()));
            slots_.push_back({c});
        }
    }
    slotHolds_.assign(slots_.size(), 0);
    for (const TextCondition& condition : texts_) {
        Beyond beyond;
        // Stars are added by match: "ab?" stays as it is for Exact, becomes "ab?*" for Prefix and
        // "*ab?*" for Contains.
        if (pgn_text::hasWildcards(condition.text))
            beyond.pattern = condition.match == Match::Exact    ? condition.text
                             : condition.match == Match::Prefix ? condition.text + "*"
                                                                : "*" + condition.text + "*";
        if (condition.playerNames) {
            beyond.player = pgn_text::readingsOfTyped(condition.text);
            // Up to three ASCII letters every reading's surname starts with, before any wildcard.
            std::string quick;
            for (const char c : beyond.player.front().surname)
                if (quick.size() < 3 && std::isalnum(static_cast<unsigned char>(c)) &&
                    static_cast<unsigned char>(c) < 0x80)
                    quick += c;
                else
                    break;
            // Any reading whose surname starts otherwise empties quick, and then no quick
            // rejection is made.
            for (const pgn_text::PlayerName& reading : beyond.player)
                if (reading.surname.compare(0, quick.size(), quick) != 0)
                    quick.clear();
            beyond.quick = quick;
        }
        bool plain = beyond.pattern.empty() && beyond.player.empty();
        for (const char c : condition.text)
            plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '"' && c != '\\';
        plainText_.push_back(plain);
        beyond_.push_back(std::move(beyond));
    }
    for (Entry& entry : entries_)
        entry.role.plainName =
            !entry.name.empty() && std::all_of(entry.name.begin(), entry.name.end(), pgn_text::isTagNameChar);
    // The size is a power of two, at least 256 and at least four times the entries, so linear
    // probing always finds a free slot: 100 entries need 400, giving 512.
    std::size_t size = 256;
    while (size < entries_.size() * 4)
        size *= 2;
    table_.assign(size, Slot8{});
    tableMask_ = size - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& name = entries_[i].name;
        Slot8 slot;
        // This is the same word roleOf builds: at most 8 name bytes, zero-padded.
        std::memcpy(&slot.word, name.data(), std::min<std::size_t>(name.size(), 8));
        slot.size = static_cast<std::uint32_t>(name.size());
        slot.entry = static_cast<std::uint32_t>(i + 1);
        std::size_t at = hashOf(slot.word, name.size());
        while (table_[at].entry != 0)
            at = (at + 1) & tableMask_;
        table_[at] = slot;
    }
}

// Must run before each game's tags: a slot not set again stays false, so a game lacking a
// condition's tag fails it.
void QueryMatcher::beginGame()
{
    if (!slotHolds_.empty())
        std::fill(slotHolds_.begin(), slotHolds_.end(), 0);
    numbers_.fill(std::nullopt);
}

bool QueryMatcher::textMatches(const TextCondition& condition, std::string_view raw)
{
    // The condition must be an element of texts_, since its index comes from the pointer
    // difference.
    if (plainText_[static_cast<std::size_t>(&condition - texts_.data())]) {
        if (!condition.ignoreCase)
            return compare(raw, condition.text, condition.match);
        // Plain ASCII where it is compared: only letter case to fold.
        const std::string_view text = condition.text;
        // For Prefix only the first text.size() bytes need to be plain. A shorter raw value with
        // escapes or high bytes may change length when decoded, so it takes the slow path.
        if (condition.match == Match::Prefix) {
            if (raw.size() < text.size())
                return needsDecoding(raw) ? textMatchesSlowly(condition, raw) : false;
            if (!needsDecoding(raw.substr(0, text.size())))
                return sameIgnoringCase(raw.substr(0, text.size()), text);
        } else if (!needsDecoding(raw)) {
            if (condition.match == Match::Exact)
                return raw.size() == text.size() && sameIgnoringCase(raw, text);
            // The text slides along raw one byte at a time: "kas" in "G. Kasparov" matches at
            // offset 3.
            for (std::size_t at = 0; at + text.size() <= raw.size(); ++at)
                if (sameIgnoringCase(raw.substr(at, text.size()), text))
                    return true;
            return false;
        }
    }
    return textMatchesSlowly(condition, raw);
}

// Decoded to UTF-8 and folded: any value, any text.
bool QueryMatcher::textMatchesSlowly(const TextCondition& condition, std::string_view raw)
{
    std::string_view value = raw;
    if (needsDecoding(raw)) {
        pgn_text::decodeValue(raw, encoding_, decoded_);
        value = decoded_;
    }
    const Beyond& beyond = beyond_[static_cast<std::size_t>(&condition - texts_.data())];
    // Plain ASCII: a value without the surname's first letters names someone
    // else, and holds no text that has them.
    if (!beyond.quick.empty() && !needsDecoding(raw) && !holdsLetters(raw, beyond.quick))
        return false;
    // Name readings are taken from the decoded value before folding.
    const std::string_view unfolded = value;
    if (condition.ignoreCase) {
        pgn_text::foldText(value, folded_);
        value = folded_;
    }
    const bool matched = beyond.pattern.empty() ? compare(value, condition.text, condition.match)
                                                : pgn_text::fitsPattern(value, beyond.pattern);
    if (matched || beyond.player.empty())
        return matched;
    // The last argument is true for Prefix and Contains, false for Exact.
    return pgn_text::namesPlayer(pgn_text::readingsOfName(unfolded), beyond.player, condition.match != Match::Exact);
}

void QueryMatcher::test(const TagRole& role, std::string_view raw)
{
    // Each occurrence overwrites its slots and number, so a tag repeated in a header is judged by
    // its last value.
    for (const int slot : role.slots)
        slotHolds_[static_cast<std::size_t>(slot)] =
            textMatches(texts_[slots_[static_cast<std::size_t>(slot)].condition], raw);
    if (role.number == 0)
        numbers_[0] = pgn_text::readDate(raw).year;
    else if (role.number > 0)
        numbers_[static_cast<std::size_t>(role.number)] = pgn_text::readElo(raw);
}

// Each text condition needs one true slot among its tags, and each range needs its numbers read
// and inside. An empty query gives true.
bool QueryMatcher::matches() const
{
    for (std::size_t c = 0; c < texts_.size(); ++c) {
        bool holds = false;
        for (std::size_t s = 0; s < slots_.size() && !holds; ++s)
            holds = slots_[s].condition == c && slotHolds_[s];
        if (!holds)
            return false;
    }
    const auto& white = numbers_[1];
    const auto& black = numbers_[2];
    for (const RangeCondition& r : ranges_) {
        bool holds = false;
        switch (r.of) {
        case RangeOf::Year:
            holds = numbers_[0] && r.range.contains(*numbers_[0]);
            break;
        case RangeOf::WhiteElo:
            holds = white && r.range.contains(*white);
            break;
        case RangeOf::BlackElo:
            holds = black && r.range.contains(*black);
            break;
        case RangeOf::BothElo:
            holds = white && black && r.range.contains(*white) && r.range.contains(*black);
            break;
        case RangeOf::EitherElo:
            holds = (white && r.range.contains(*white)) || (black && r.range.contains(*black));
            break;
        case RangeOf::AverageElo:
            // The mean is an integer one: 2401 and 2400 give 2400, so the range 2401- fails.
            holds = white && black && r.range.contains((*white + *black) / 2);
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

}  // namespace pgn_scan
