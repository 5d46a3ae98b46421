// Text conversion into the database's encoding, and value cutting.

#include "lib/book/Transcoder.h"
#include "lib/book/GameRenderer.h"

#include <gtest/gtest.h>

namespace {

using pgn_text::Encoding;

struct Conversion {
    Encoding from;
    Encoding to;
    std::string_view in;
    std::string_view out;
    std::size_t replaced;
};

TEST(Transcoder, ConvertsAndCountsWhatTheOutputLacks)
{
    using namespace std::string_view_literals;
    const Conversion cases[] = {
        {Encoding::Utf8, Encoding::Utf8, "N\xC3\xBCss 1. e4", "N\xC3\xBCss 1. e4", 0},
        {Encoding::Utf8, Encoding::Latin1, "N\xC3\xBCss", "N\xFCss", 0},
        {Encoding::Utf8, Encoding::Cp1252, "\xE2\x82\xAC \xC5\xA0", "\x80 \x8A", 0},  // euro, S caron
        {Encoding::Utf8, Encoding::Latin1, "\xE2\x82\xAC \xE4\xB8\x81", "? ?", 2},    // euro, a CJK letter
        {Encoding::Latin1, Encoding::Utf8, "Sp\xE4th", "Sp\xC3\xA4th", 0},
        {Encoding::Cp1252, Encoding::Utf8, "\x80\x82\x81", "\xE2\x82\xAC\xE2\x80\x9A\xC2\x81",
         0},  // 0x81: undefined, kept as C1
        {Encoding::Cp1252, Encoding::Cp1252, "R\xE9ti \x81", "R\xE9ti \x81", 0},
        {Encoding::Utf8, Encoding::Utf8,
         "a\xC3(b\xED\xA0\x80"
         "c\xC0\xAF",
         "a?(b???c??", 6},                                         // broken, surrogate, overlong
        {Encoding::Utf8, Encoding::Utf8, "\xC3", "?", 1},          // cut off at the end
        {Encoding::Latin1, Encoding::Latin1, "a\0b"sv, "a?b", 1},  // NUL would end the search's scan
    };
    for (const Conversion& c : cases) {
        book::Transcoder transcoder(c.to);
        transcoder.setInput(c.from);
        std::string out = "x";
        EXPECT_EQ(transcoder.append(out, c.in), c.replaced) << c.in;
        EXPECT_EQ(out, "x" + std::string(c.out)) << c.in;
    }
}

TEST(Transcoder, AsksForTheInputEncodingOnlyWhenTextNeedsIt)
{
    book::Transcoder transcoder(Encoding::Utf8);
    int asked = 0;
    transcoder.setInputResolver([&asked] {
        ++asked;
        return Encoding::Cp1252;
    });
    std::string out;
    transcoder.append(out, "1. e4 e5 2. Nf3 *");
    EXPECT_EQ(asked, 0);
    transcoder.append(out, "\xE9");
    transcoder.append(out, "\xE9");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(out, "1. e4 e5 2. Nf3 *\xC3\xA9\xC3\xA9");
}

TEST(ValueCut, NeverSplitsACharacterOrAnEscape)
{
    struct Cut {
        std::string_view value;
        std::size_t limit;
        bool utf8;
        std::size_t length;
    };
    const Cut cases[] = {
        {"short", 55, true, 5},
        {"abcdef", 4, true, 4},
        {"ab\xC3\xBC"
         "cd",
         3, true, 2},  // would split the u umlaut
        {"ab\xC3\xBC"
         "cd",
         4, true, 4},
        {"a\xE4\xB8\x81"
         "b",
         3, true, 1},  // three-byte letter
        {"ab\xC3\xBC"
         "cd",
         3, false, 3},             // 8-bit output: every byte is a letter
        {"ab\\\"cd", 3, true, 2},  // would leave \ escaping the closing quote
        {"a\\\\bc", 3, true, 3},   // a whole escaped backslash stays
    };
    for (const Cut& c : cases)
        EXPECT_EQ(book::fittedLength(c.value, c.limit, c.utf8), c.length) << c.value << " to " << c.limit;
}

}  // namespace
