/*
 * Builds the query's text conditions. A tag condition reads one named tag, and a player condition
 * reads both White and Black with one text and match. parseRange yields no range here.
 */
#include "Query.h"

namespace pgnscan {

TextCondition tagCondition(std::string tag, std::string text, Match match, bool ignoreCase)
{
    return TextCondition{{std::move(tag)}, std::move(text), match, ignoreCase};
}

TextCondition playerCondition(std::string text, Match match, bool ignoreCase)
{
    return TextCondition{{"White", "Black"}, std::move(text), match, ignoreCase};
}

std::optional<NumberRange> parseRange(std::string_view)
{
    return std::nullopt;
}

}  // namespace pgnscan
