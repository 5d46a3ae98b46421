// Player names however files write them, and patterns with ? and *.
#include "lib/pgn_text/PlayerName.h"
#include "lib/pgn_text/Wildcard.h"

#include <gtest/gtest.h>

namespace pgn_text {

TEST(PlayerName, OnePlayerInEveryFormAndNoOtherOne)
{
    struct Case {
        const char* sought;
        const char* written;
        bool names;
    };
    const Case cases[] = {
        {"Kasparov", "Kasparov, Garry", true},
        {"Kasparov", "Kasparov, G.", true},
        {"Kasparov", "Kasparov,G", true},
        {"Kasparov", "Kasparov G", true},
        {"Kasparov", "Garry Kasparov", true},
        {"Kasparov", "Kasparov Garry", true},
        {"Kasparov", "KASPAROV, Garri", true},
        {"Kasparov", "Kasparov Gary (RUS)", true},
        {"Kasparov, G", "Garry Kasparov", true},
        {"Kasparov, G", "Kasparov, Sergey", false},
        {"Kasparov, Garry", "Kasparov, G.", true},  // an initial agrees with the name it begins
        {"Garry Kasparov", "Kasparov,G", true},
        {"Kasparov", "Karpov, Anatoly", false},
        {"leko", "Lékó, Péter", true},  // accents and case set aside
        {"Vachier-Lagrave", "Vachier Lagrave, Maxime", true},
        {"Kaspar", "Kasparov, Garry", true},  // the surname's first letters, as the search does
        {"Carlsen", "Magnus Carlsen", true},
        {"Carlsen", "Carlsen", true},
        {"", "Carlsen", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesPlayer(readingsOfName(c.written), readingsOfName(c.sought), true), c.names)
            << c.sought << " / " << c.written;
    // Exact: the whole surname.
    EXPECT_FALSE(namesPlayer(readingsOfName("Kasparov, Garry"), readingsOfName("Kaspar"), false));
    EXPECT_TRUE(namesPlayer(readingsOfName("Garry Kasparov"), readingsOfName("Kasparov"), false));
}

TEST(Wildcard, QuestionMarkIsOneLetterStarAnyRun)
{
    struct Case {
        const char* value;
        const char* pattern;
        bool fits;
    };
    const Case cases[] = {
        {"Kasparov", "?asparov", true},   {"Kasparov", "Kasp*v", true},     {"Kasparov", "K*", true},
        {"Kasparov", "*", true},          {"", "*", true},                  {"Kasparov", "?", false},
        {"Kasparov", "Kasp?v", false},    {"Lékó", "L?k?", true},           {"Lékó", "L??k??", false},
        {"aaaaaaaaab", "*a*a*b", true},   {"aaaaaaaaaa", "*a*a*b", false},  {"Kasparov", "*par*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitsPattern(c.value, c.pattern), c.fits) << c.value << " / " << c.pattern;
}

}  // namespace pgn_text
