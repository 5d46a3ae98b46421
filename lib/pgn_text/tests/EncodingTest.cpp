// Which 8-bit table a file's letters are in, and what they read as: short
// texts in each encoding, and mixed cases that must stay as they are.
#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/EncodingSniff.h"

#include <gtest/gtest.h>

namespace pgn_text {

TEST(Encoding, EachCodePageIsToldByItsLettersAndReadAsThem)
{
    struct Case {
        const char* text;
        std::optional<Encoding> told;
        const char* reads;  // as UTF-8
    };
    const Case cases[] = {
        // DOS code page 437: umlauts and accents in 0x80-0xA5.
        {"[White \"Sch\x84"
         "fer, Hans\"]",
         Encoding::Cp437, "[White \"Schäfer, Hans\"]"},
        {"[Black \"Ren\x82 M\x81ller\"]", Encoding::Cp437, "[Black \"René Müller\"]"},
        {"[Site \"G\x94teborg\"]", Encoding::Cp437, "[Site \"Göteborg\"]"},
        {"[White \"Ib\xA0\xA4"
         "ez, Jos\x82\"]",
         Encoding::Cp437, "[White \"Ibáñez, José\"]"},
        // Code page 850: a letter 437 does not have.
        {"[White \"\xB5lvarez, Jos\x82\"]", Encoding::Cp850, "[White \"Álvarez, José\"]"},
        {"[Site \"S\xC6o Paulo, Bras\xA1l\"]", Encoding::Cp850, "[Site \"São Paulo, Brasíl\"]"},
        // cp1252: its letters in 0xC0-0xFF, its quotes and dashes beside letters.
        {"[White \"Sch\xE4"
         "fer, Hans\"]",
         Encoding::Cp1252, "[White \"Schäfer, Hans\"]"},
        {"[White \"O\x92Kelly\"] {don\x92t \x93quote\x94}", Encoding::Cp1252, "[White \"O’Kelly\"] {don’t “quote”}"},
        {"[White \"R\xE9ti\"] {Kasparov\x96Karpov 1\x96"
         "0}",
         Encoding::Cp1252, "[White \"Réti\"] {Kasparov–Karpov 1–0}"},
        {"{\x80 100 prize}", Encoding::Cp1252, "{€ 100 prize}"},
        // UTF-8 stays UTF-8; ASCII says nothing yet.
        {"[White \"Sch\xC3\xA4"
         "fer\"]",
         Encoding::Utf8, "[White \"Schäfer\"]"},
        {"[White \"Kasparov\"]", std::nullopt, "[White \"Kasparov\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Encoding> told = sniffEncoding(c.text);
        EXPECT_EQ(told, c.told);
        std::string read;
        appendAsUtf8(c.text, told.value_or(Encoding::Utf8), read);
        EXPECT_EQ(read, c.reads);
    }
}

TEST(Encoding, NamesOfTheEncodingsReadBack)
{
    for (const Encoding encoding :
         {Encoding::Utf8, Encoding::Latin1, Encoding::Cp1252, Encoding::Cp437, Encoding::Cp850})
        EXPECT_EQ(parseEncoding(encodingName(encoding)), encoding);
    EXPECT_EQ(parseEncoding("IBM850"), Encoding::Cp850);
    EXPECT_EQ(parseEncoding("437"), Encoding::Cp437);
    EXPECT_FALSE(parseEncoding("ebcdic"));
}

}  // namespace pgn_text
