/*
 * An independent reader of PGN movetext that extracts the main-line SAN tokens, and a normaliser
 * that strips the marks that differ between writers, so tokens from different readers can be
 * compared directly.
 */
#include "testing/SourceSan.h"

#include <cctype>

namespace testkit {

namespace {

bool isResult(std::string_view token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::vector<std::string> mainLineTokens(std::string_view text)
{
    std::vector<std::string> tokens;
    int depth = 0;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        // A '[' counts as a tag line only when it is the very first character of a line, and the
        // whole line is then skipped up to its break.
        if (lineStart && c == '[') {
            const auto end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        lineStart = c == '\n';
        if (c == '{') {
            const auto end = text.find('}', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == ';') {
            const auto end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else {
            std::size_t end = i;
            while (end < text.size() && !isSpace(text[end]) &&
                   std::string_view("{}();").find(text[end]) == std::string_view::npos)
                ++end;
            std::string token(text.substr(i, end - i));
            i = end;
            // Tokens inside a variation, NAG tokens such as "$1", and results are dropped.
            if (depth > 0 || token[0] == '$' || isResult(token))
                continue;
            std::size_t start = 0;
            while (start < token.size() && std::isdigit(static_cast<unsigned char>(token[start])))
                ++start;
            // Leading move numbers are cut: "12.e4" and "12...e4" both give "e4", "12." leaves
            // nothing, and a token made only of digits is skipped.
            if (start < token.size() && token[start] == '.') {
                while (start < token.size() && token[start] == '.')
                    ++start;
                token.erase(0, start);
            } else if (start == token.size()) {
                continue;
            }
            // Tokens left empty, a separate "e.p." token and glyph-only tokens such as "!?" are
            // not kept as moves.
            if (!token.empty() && token != "e.p." && token.find_first_not_of("!?") != std::string::npos)
                tokens.push_back(token);
        }
    }
    return tokens;
}

std::string normalisedSan(std::string san)
{
    // Example: "exd6e.p." loses its "e.p." and then its "x", giving "ed6"; "0-0+" gives "O-O".
    if (san.size() > 4 && san.compare(san.size() - 4, 4, "e.p.") == 0)
        san.resize(san.size() - 4);
    std::string out;
    for (char c : san)
        if (c != '!' && c != '?' && c != '+' && c != '#' && c != 'x' && c != '=')
            out += c == '0' ? 'O' : c;
    // A null move written "Z0" comes out as "--".
    if (out == "Z0" || out == "ZO")
        out = "--";
    return out;
}

}  // namespace testkit
