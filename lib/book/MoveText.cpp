/*
 * Two helpers for move text. One finds the termination token at the end, skipping trailing blanks
 * and brace comments. The other rewrites game markers so the search does not see them.
 */
#include "lib/book/MoveText.h"

#include "lib/book/BookLayout.h"

namespace book {

std::string_view terminationOf(std::string_view text)
{
    const auto trimEnd = [&text] {
        while (!text.empty() &&
               (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
            text.remove_suffix(1);
    };
    trimEnd();
    // Each trailing brace comment is cut back to the last '{'; for example, `1-0 {won} {ok}`
    // becomes `1-0`. A '}' with no '{' before it gives no termination.
    while (!text.empty() && text.back() == '}') {
        const std::size_t open = text.rfind('{');
        if (open == std::string_view::npos)
            return {};
        text = text.substr(0, open);
        trimEnd();
    }
    // '.' and ')' also split tokens, so `23.1-0` still ends with the token 1-0.
    const std::size_t start = text.find_last_of(" \t\r\n.)");
    const std::string_view token = start == std::string_view::npos ? text : text.substr(start + 1);
    for (std::string_view end : {"1-0", "0-1", "1/2-1/2", "*"})
        if (token == end)
            return token;
    return {};
}

std::size_t neutraliseMarkers(std::string& text, std::size_t from)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(kGameMarker, from); at != std::string::npos;
         at = text.find(kGameMarker, at + kGameMarker.size())) {
        // The marker is overwritten in place; the next search starts after the old marker's
        // length.
        text.replace(at, kNeutralMarker.size(), kNeutralMarker);
        ++count;
    }
    return count;
}

}  // namespace book
