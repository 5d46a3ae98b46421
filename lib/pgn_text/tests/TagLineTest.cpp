// Header lines against a plain reading of the rule, and values as a user
// reads and types them.

#include "lib/pgn_text/TagLine.h"
#include "lib/pgn_text/TextFold.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;  // name, raw value

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// Strips only spaces and tabs, as isTagBlank does. A trailing CR stays, so "[White \"a\"]\r" is
// rejected by both readers.
std::string trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// In the default C locale, std::isalnum covers the same ASCII letters and digits as isTagNameChar.
// The cast to unsigned char keeps bytes above 0x7F valid arguments.
bool nameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::string("_+#=:-").find(c) != std::string::npos;
}

// "[", blanks, name, blanks, quote; returns the position after the quote or npos.
std::size_t tagStart(const std::string& s, std::size_t i, std::string& name)
{
    if (i >= s.size() || s[i] != '[')
        return std::string::npos;
    ++i;
    while (i < s.size() && blank(s[i]))
        ++i;
    name.clear();
    while (i < s.size() && nameChar(s[i]))
        name += s[i++];
    // A name needs at least one blank before its quote, so "[White\"a\"]" fails here just as it
    // does in readTagStart.
    if (name.empty() || i >= s.size() || !blank(s[i]))
        return std::string::npos;
    while (i < s.size() && blank(s[i]))
        ++i;
    if (i >= s.size() || s[i] != '"')
        return std::string::npos;
    return i + 1;
}

// The rule read plainly, a character at a time: pairs whose values run to
// the first quote no backslash escapes, or else one pair whose value runs to
// the last quote before the closing bracket.
std::optional<Tags> plainTagLine(const std::string& line)
{
    const std::string s = trim(line);
    if (s.empty() || s[0] != '[')
        return std::nullopt;
    Tags tags;
    std::size_t i = 0;
    // strict stays true while every pair reads with escapes honoured. Any failure drops the pairs
    // read so far and falls to the loose single-pair reading below, rather than rejecting the
    // line.
    bool strict = true;
    while (strict && i < s.size()) {
        std::string name;
        i = tagStart(s, i, name);
        if (i == std::string::npos) {
            strict = false;
            break;
        }
        std::string value;
        bool closed = false;
        while (i < s.size()) {
            // A backslash takes the next character with it, so an escaped quote never closes the
            // value. A backslash that is the line's last character falls to the plain branch and
            // is kept as text.
            if (s[i] == '\\' && i + 1 < s.size()) {
                value += s.substr(i, 2);
                i += 2;
            } else if (s[i] == '"') {
                closed = true;
                break;
            } else {
                value += s[i++];
            }
        }
        if (!closed) {
            strict = false;
            break;
        }
        ++i;
        while (i < s.size() && blank(s[i]))
            ++i;
        if (i >= s.size() || s[i] != ']') {
            strict = false;
            break;
        }
        ++i;
        while (i < s.size() && blank(s[i]))
            ++i;
        tags.emplace_back(name, value);
    }
    if (strict)
        return tags;
    // In the loose reading, one pair starts at the line's start and its value runs to the last
    // quote before the final `]`. For the line [Event "The "Big" Open"], the value is The "Big"
    // Open, with its inner quotes left bare.
    std::string name;
    const std::size_t v = tagStart(s, 0, name);
    if (v == std::string::npos || s.back() != ']')
        return std::nullopt;
    // v is just past the opening quote. The span up to the final `]` is trimmed, so blanks before
    // `]` are allowed, and its last character must be the closing quote. For [Event "], the span
    // is empty and the line is rejected.
    const std::string rest = trim(s.substr(v, s.size() - 1 - v));
    if (rest.empty() || rest.back() != '"')
        return std::nullopt;
    return Tags{{name, rest.substr(0, rest.size() - 1)}};
}

// Runs the library parser and copies its views into strings, so the two readers' results compare
// as one type.
std::optional<Tags> ours(const std::string& line)
{
    std::vector<pgn_text::TagView> tags;
    if (!pgn_text::parseTagLine(line, tags))
        return std::nullopt;
    Tags out;
    for (const auto& t : tags)
        out.emplace_back(std::string(t.name), std::string(t.value));
    return out;
}

// Renders pairs as name=value; and a rejection as its own text. A failing EXPECT_EQ then prints
// both readings, and a rejected line never equals an empty list of pairs.
std::string shown(const std::optional<Tags>& tags)
{
    if (!tags)
        return "(not a tag line)";
    std::string out;
    for (const auto& [name, value] : *tags)
        out += name + "=" + value + ";";
    return out;
}

TEST(TagLine, TheRuleReadPlainly)
{
    // The hand-picked lines cover blanks around and inside brackets, escaped and stray quotes,
    // backslashes before the closing quote, two pairs on a line, trailing junk, brackets that hold
    // no tag, a leftover CR and the empty line.
    const std::vector<std::string> lines = {"[Event \"Open\"]",
                                            "  [Event \"Open\"]  ",
                                            "[ Event  \"Open\" ]",
                                            "[Event \"\"]",
                                            "[Event \"]",
                                            "[Event \"The \\\"Big\\\" Open\"]",
                                            "[Event \"The \"Big\" Open\"]",
                                            "[Event \"a\\\\\"]",
                                            "[Event \"a\\\\\" ]",
                                            "[Event \"trailing backslash\\\"]",
                                            "[White \"a\"][Black \"b\"]",
                                            "[White \"a\"] [Black \"b\"] ",
                                            "[White \"a\"] junk",
                                            "[White \"a\"",
                                            "[White a]",
                                            "[%clk 0:01:00]",
                                            "[White\"a\"]",
                                            "[Wh!te \"a\"]",
                                            "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]",
                                            "[White \"a\"]\r",
                                            "[Event \" spaced \"Big\" \"]",
                                            "[",
                                            "",
                                            "[Event \"x\"]]",
                                            "[Event \"\\n\"]"};
    for (const std::string& line : lines)
        EXPECT_EQ(shown(ours(line)), shown(plainTagLine(line))) << line;

    // The fixed seed makes the 20000 random lines the same on every run. The alphabet is mostly
    // the characters the rule treats specially, so lines of up to 23 random characters after `[`
    // often reach escape and bracket edge cases.
    std::mt19937 random(99);
    const std::string alphabet = "[]\" \\\tEvWh_1";
    for (int i = 0; i < 20000; ++i) {
        std::string line = "[";
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k)
            line += alphabet[random() % alphabet.size()];
        EXPECT_EQ(shown(ours(line)), shown(plainTagLine(line))) << line;
        // Stops at the first mismatch, so one broken rule cannot flood the output with thousands
        // of failures.
        if (HasFailure())
            break;
    }
}

// decodeValue is given Encoding::Utf8, yet the rows expect bytes that are not valid UTF-8 to come
// out as cp1252. escapeStrayQuotes must leave already-escaped values and lone backslashes inside a
// value as they were.
TEST(TagLine, ValuesReadAndWrittenBack)
{
    const struct {
        const char* raw;
        const char* read;     // unescaped, UTF-8
        const char* written;  // as PGN writes it
    } cases[] = {
        {"Open", "Open", "Open"},
        {"The \\\"Big\\\" Open", "The \"Big\" Open", "The \\\"Big\\\" Open"},
        {"The \"Big\" Open", "The \"Big\" Open", "The \\\"Big\\\" Open"},  // a loose value's stray quotes
        {"a\\\\", "a\\", "a\\\\"},
        {"back\\slash", "back\\slash", "back\\slash"},
        {"R\xE9ti", "R\xC3\xA9ti", "R\xE9ti"},  // not UTF-8: read as cp1252
        {"\x80uro",
         "\xE2\x82\xAC"
         "uro",
         "\x80uro"},
    };
    for (const auto& c : cases) {
        std::string read, written;
        pgn_text::decodeValue(c.raw, pgn_text::Encoding::Utf8, read);
        pgn_text::escapeStrayQuotes(c.raw, written);
        EXPECT_EQ(read, c.read) << c.raw;
        EXPECT_EQ(written, c.written) << c.raw;
    }
}

// Each row exercises one path through foldText: a kLatinFold entry, a two-letter entry, skipped
// combining marks, lowerOther, or a byte copied because decodeUtf8 failed.
TEST(TagLine, FoldedForQueriesThatIgnoreCase)
{
    const std::pair<std::string, std::string> cases[] = {
        {"L\xC3\xA9k\xC3\xB3", "leko"},  // Lékó
        {"LEKO", "leko"},
        {"\xC5\x81UKASZ", "lukasz"},  // Łukasz
        {"Stra\xC3\x9F"
         "e",
         "strasse"},                                   // Straße
        {"\xC3\x86sop \xC5\x92uvre", "aesop oeuvre"},  // Æsop Œuvre
        {"Le\xCC\x81ko\xCC\x81", "leko"},              // combining accents
        {"\xD0\x9A\xD0\x90\xD0\xA0\xD0\x9F\xD0\x9E\xD0\x92", "\xD0\xBA\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"},
        {"\xD0\x81", "\xD0\xB5"},  // Ё as е
        {"bad \xFF byte", "bad \xFF byte"},
    };
    for (const auto& [text, folded] : cases) {
        std::string out;
        pgn_text::foldText(text, out);
        EXPECT_EQ(out, folded) << text;
    }
}

}  // namespace
