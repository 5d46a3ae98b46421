/*
 * Builds text conditions for one tag or for both players, and parses a typed number range into
 * optional bounds.
 */
#include "lib/pgn_scan/Query.h"

namespace pgn_scan {

TextCondition tagCondition(std::string tag, std::string text, Match match, bool ignoreCase)
{
    return TextCondition{{std::move(tag)}, std::move(text), match, ignoreCase};
}

TextCondition playerCondition(std::string text, Match match, bool ignoreCase)
{
    return TextCondition{{"White", "Black"}, std::move(text), match, ignoreCase};
}

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Digits only, at most nine of them; nothing when empty or otherwise.
std::optional<long> numberOf(std::string_view s)
{
    s = trimmed(s);
    // Nine digits keep the value below 10^9, within long even where long is 32 bits. A sign or a
    // blank inside the digits fails.
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    long value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<NumberRange> parseRange(std::string_view text)
{
    text = trimmed(text);
    // Only the first dash splits: "1-2-3" leaves "2-3" as the high bound, which fails.
    const std::size_t dash = text.find('-');
    NumberRange range;
    if (dash == std::string_view::npos) {
        // One number is both bounds, so "2001" gives [2001, 2001].
        range.low = range.high = numberOf(text);
        if (!range.low)
            return std::nullopt;
        return range;
    }
    const std::string_view low = trimmed(text.substr(0, dash));
    const std::string_view high = trimmed(text.substr(dash + 1));
    // A lone dash is no range. "2010-" keeps high open and "-1950" keeps low open.
    if (low.empty() && high.empty())
        return std::nullopt;
    if (!low.empty() && !(range.low = numberOf(low)))
        return std::nullopt;
    if (!high.empty() && !(range.high = numberOf(high)))
        return std::nullopt;
    // A reversed range such as "1999-1990" gives nothing.
    if (range.low && range.high && *range.low > *range.high)
        return std::nullopt;
    return range;
}

}  // namespace pgn_scan
