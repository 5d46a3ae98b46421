/*
 * Converts a game's tags to a sheet and back, with checks. tagSheetOf splits chess::Game tags into
 * the roster slots in kRosterTags order, the start tags SetUp, FEN and Variant, and all others,
 * filling empty roster slots from kRosterUnknown. tagsOfSheet goes the other way: it trims and
 * checks each roster value, passes start tags through unchecked, and refuses an other tag with a
 * bad name, a control character or a repeated name. Each check returns a reason text for the user,
 * or nothing.
 */
#include "programs/explorer/logic/TagCheck.h"

#include "lib/pgn_text/TagPair.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>

namespace {

bool isStartTag(std::string_view name)
{
    return name == "SetUp" || name == "FEN" || name == "Variant";
}

bool isRosterTag(std::string_view name)
{
    return std::find(kRosterTags.begin(), kRosterTags.end(), name) != kRosterTags.end();
}

bool allDigits(std::string_view text)
{
    // True for an empty text too; whyBadDate passes only parts of fixed width.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allUnknown(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '?'; });
}

std::string trimmed(std::string_view text)
{
    // Only blanks and tabs are trimmed; other control characters stay, for whyBadValue to refuse.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::string> whyBadName(std::string_view name)
{
    if (name.empty())
        return std::string("a tag has no name");
    for (const char c : name)
        if (!pgn_text::isTagNameChar(c))
            return "the tag name \"" + std::string(name) + "\" holds '" + c +
                   "': a name is letters, digits and _ + # = : -";
    // Among the other tags, a roster or start name is refused because the sheet holds those apart.
    if (isRosterTag(name))
        return std::string(name) + " is one of the seven tags above";
    if (isStartTag(name))
        return std::string(name) + " sets up the game's start: set up the position instead";
    return std::nullopt;
}

std::optional<std::string> whyBadValue(std::string_view name, std::string_view value)
{
    // A tag is one line of PGN, its value between quotes.
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "the value of " + std::string(name) + " holds a control character such as a line break";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> whyBadDate(std::string_view value)
{
    if (value.size() != 10 || value[4] != '.' || value[7] != '.')
        return "the Date \"" + std::string(value) + "\" is not written YYYY.MM.DD (?? for what is not known)";
    const std::string_view year = value.substr(0, 4), month = value.substr(5, 2), day = value.substr(8, 2);
    const pgn_text::GameDate read = pgn_text::readDate(value);
    // A year must be all '?' or digits that readDate accepted; "19?5" is neither.
    if (!(allUnknown(year) || (allDigits(year) && read.year)))
        return "the Date's year \"" + std::string(year) + "\" is not four digits from 0001 or ????";
    if (!(allUnknown(month) || (allDigits(month) && read.month)))
        return "the Date's month \"" + std::string(month) + "\" is not 01 to 12 or ??";
    // An unknown day ends the checks. A known day then needs digits, a month readDate read, and a
    // day readDate accepted for that month.
    if (allUnknown(day))
        return std::nullopt;
    if (!allDigits(day))
        return "the Date's day \"" + std::string(day) + "\" is not two digits or ??";
    if (!read.month)
        return std::string("the Date has a day but no month");
    if (!read.day)
        return "the Date's day " + std::string(day) + " is not a day of month " + std::string(month) +
               (read.year ? " in " + std::string(year) : std::string());
    return std::nullopt;
}

std::optional<std::string> whyBadResult(std::string_view value)
{
    // "*" passes on its own; any other value must be one readResult recognises.
    if (value == "*" || pgn_text::readResult(value) != pgn_text::GameResult::Unknown)
        return std::nullopt;
    return "the Result \"" + std::string(value) + "\" is not 1-0, 0-1, 1/2-1/2 or *";
}

TagSheet tagSheetOf(const chess::Game& game)
{
    TagSheet sheet;
    // found marks roster slots already taken, indexed as kRosterTags.
    std::array<bool, 7> found{};
    for (const auto& [name, value] : game.tags) {
        const auto roster = std::find(kRosterTags.begin(), kRosterTags.end(), name);
        if (roster != kRosterTags.end()) {
            // The first of a name is the one PGN writes; a repeat is dropped as the writer drops it.
            const std::size_t index = std::size_t(roster - kRosterTags.begin());
            if (!found[index])
                sheet.roster[index] = value;
            found[index] = true;
        } else {
            (isStartTag(name) ? sheet.start : sheet.others).emplace_back(name, value);
        }
    }
    // Without a Result tag, the game's own result fills that slot.
    if (!found[kResultTag] && !game.result.empty())
        sheet.roster[kResultTag] = game.result;
    // Slots left empty, by a missing tag or an empty value, show the unknown placeholder.
    for (std::size_t i = 0; i < kRosterTags.size(); ++i)
        if (sheet.roster[i].empty())
            sheet.roster[i] = kRosterUnknown[i];
    return sheet;
}

std::optional<Tags> tagsOfSheet(const TagSheet& sheet, std::string* why)
{
    const auto fail = [why](std::string reason) -> std::optional<Tags> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    Tags tags;
    for (std::size_t i = 0; i < kRosterTags.size(); ++i) {
        // A value blank after trimming becomes the unknown placeholder before it is checked, like
        // any other value.
        std::string value = trimmed(sheet.roster[i]);
        if (value.empty())
            value = kRosterUnknown[i];
        if (auto bad = i == kDateTag     ? whyBadDate(value)
                       : i == kResultTag ? whyBadResult(value)
                                         : whyBadValue(kRosterTags[i], value))
            return fail(*bad);
        tags.emplace_back(kRosterTags[i], std::move(value));
    }
    // Start tags are copied as they are, unchecked, after the roster.
    tags.insert(tags.end(), sheet.start.begin(), sheet.start.end());
    for (const auto& [rawName, rawValue] : sheet.others) {
        const std::string name = trimmed(rawName);
        std::string value = trimmed(rawValue);
        if (auto bad = whyBadName(name))
            return fail(*bad);
        if (auto bad = whyBadValue(name, value))
            return fail(*bad);
        // Roster and start names are already refused above, so this catches a name given twice
        // among the others. Names that differ only by outer blanks count as the same.
        if (std::any_of(tags.begin(), tags.end(), [&](const auto& tag) { return tag.first == name; }))
            return fail("two tags are named " + name);
        tags.emplace_back(name, std::move(value));
    }
    return tags;
}
