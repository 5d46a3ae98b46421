/*
 * Copies text outside "[%...]" commands as it is, rewrites eval, clk and emt values, drops every
 * other command, then squeezes out the spaces left behind.
 */
#include "programs/explorer/logic/CommentText.h"

std::string commentForReading(std::string_view comment)
{
    std::string out;
    std::size_t at = 0;
    while (at < comment.size()) {
        const std::size_t open = comment.find("[%", at);
        // A "[%" with no closing ']' is kept as plain text, together with everything after it.
        const std::size_t close = open == std::string_view::npos ? open : comment.find(']', open);
        if (close == std::string_view::npos) {
            out.append(comment.substr(at));
            break;
        }
        out.append(comment.substr(at, open - at));
        const std::string_view command = comment.substr(open + 2, close - open - 2);
        const std::size_t blank = command.find_first_of(" \t\r\n");
        const std::string_view name = command.substr(0, blank);
        std::string_view value = blank == std::string_view::npos ? std::string_view() : command.substr(blank + 1);
        value = value.substr(0, value.find(','));  // "[%eval 0.31,22]": the depth after the comma
        while (!value.empty() && (value.front() == ' ' || value.front() == '\n'))
            value.remove_prefix(1);
        // For example, "[%eval -1.5]" gives "−1.5" with a real minus sign, "[%eval #-3]" gives
        // "#−3", and "[%eval 0.31]" gives "+0.31". A leading '+' or '#' is kept as it is.
        if (name == "eval" && !value.empty()) {
            if (value.front() == '-')
                out += "\u2212" + std::string(value.substr(1));
            else if (value.front() == '#' && value.size() > 1 && value[1] == '-')
                out += "#\u2212" + std::string(value.substr(2));
            else
                out += (value.front() == '#' || value.front() == '+' ? "" : "+") + std::string(value);
        } else if ((name == "clk" || name == "emt") && !value.empty()) {
            out += "(" + std::string(value) + ")";
        }
        at = close + 1;
    }
    // The spaces the commands stood between.
    std::string tidy;
    // Collapses each run of spaces to one and drops leading spaces, so "a  [%csl Ga4] b" becomes
    // "a b". Only ' ' counts; tabs are kept.
    for (const char c : out)
        if (c != ' ' || (!tidy.empty() && tidy.back() != ' '))
            tidy += c;
    while (!tidy.empty() && tidy.back() == ' ')
        tidy.pop_back();
    return tidy;
}
