// Player names however files write them, and patterns with ? and *.
#include "lib/pgn_text/PlayerName.h"
#include "lib/pgn_text/Wildcard.h"

#include <gtest/gtest.h>

namespace pgn_text {

// Runs namesPlayer on each case with its third argument true, then on a second table with it
// false, where a prefix of the surname or a possessive no longer counts.
TEST(PlayerName, OnePlayerInEveryFormAndNoOtherOne)
{
    struct Case {
        const char* sought;
        const char* written;
        bool names;
    };
    // Each row holds the typed query, the name as a file writes it, and the expected answer.
    // "Kasparov, G" against "Kasparov, Sergey" shows that a first name with a different initial
    // rejects the match. The last row is a pattern that can be placed in many ways yet must fail.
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
        // Particles belong to the surname, whatever their case and place.
        {"de Firmian", "De Firmian, Nick E", true},
        {"DE FIRMIAN", "de Firmian N", true},
        {"Nick de Firmian", "De Firmian,N", true},
        {"van der Wiel", "Van der Wiel, John", true},
        {"Van der Wiel, J", "Van der Wiel John T H (NED)", true},
        {"O'Kelly de Galway", "O'Kelly de Galway, Alberic", true},
        {"Carlsen, Magnus", "GM Carlsen", true},
        // A wildcard is letters of the word it stands in.
        {"K*ov", "Garry Kasparov", true},
        {"K*ov", "Kinnmark Ove", false},
        {"Kasparov, G*y", "Kasparov, Garry", true},
        {"Kasparov, G*y", "Kasparov, Sergey", false},
        {"*a*a*a*a*a*a*b", "aaaaaaaaaa", false},
    };
    // The written name goes through readingsOfName and the query through readingsOfTyped before
    // namesPlayer compares their readings.
    for (const Case& c : cases)
        EXPECT_EQ(namesPlayer(readingsOfName(c.written), readingsOfTyped(c.sought), true), c.names)
            << c.sought << " / " << c.written;
    // Exact: the whole surname, and nothing beside the name counts.
    const Case exact[] = {
        {"Kaspar", "Kasparov, Garry", false},
        {"Kasparov", "Garry Kasparov", true},
        {"Keres", "Keres Paul GM (EST)", true},
        {"Miles, A", "Miles Anthony J (ENG)", true},
        {"Carlsen", "Carlsen, Magnus (NOR)", true},
        {"Wely", "Van Wely, Loek", false},
        {"Kasparov", "Kasparov's Gambit", false},  // a possessive is not the surname
    };
    // With the third argument false, "Kaspar" no longer names Kasparov by prefix, and "Wely" does
    // not name "Van Wely", because the particle is part of that surname.
    for (const Case& c : exact)
        EXPECT_EQ(namesPlayer(readingsOfName(c.written), readingsOfTyped(c.sought), false), c.names)
            << c.sought << " / " << c.written;
}

namespace {

// Every way of fitting tried, as slowly as plainly.
bool fitsEveryWay(std::string_view value, std::string_view pattern)
{
    // An empty pattern fits only an empty value.
    if (pattern.empty())
        return value.empty();
    // A star tries every split, from the empty run to the whole rest, and recurses on the
    // remaining pattern. The cost grows exponentially with stars, which is acceptable only for
    // values this short.
    if (pattern.front() == '*') {
        for (std::size_t at = 0; at <= value.size(); ++at)
            if (fitsEveryWay(value.substr(at), pattern.substr(1)))
                return true;
        return false;
    }
    if (value.empty())
        return false;
    std::size_t letter = 1;
    if (pattern.front() == '?')
        while (letter < value.size() && (static_cast<unsigned char>(value[letter]) & 0xC0) == 0x80)
            ++letter;
    else if (value.front() != pattern.front())
        return false;
    return fitsEveryWay(value.substr(letter), pattern.substr(1));
}

}  // namespace

// Checks fixed cases first. Then it pairs every value with every pattern and compares fitsPattern
// against the exhaustive fitsEveryWay, so the leftmost placement of each piece is checked against
// trying every way.
TEST(Wildcard, QuestionMarkIsOneLetterStarAnyRun)
{
    struct Case {
        const char* value;
        const char* pattern;
        bool fits;
    };
    // "*a*a*b" fails on "aaaaaaaaaa" only at its last piece, which matchBefore must fit at the
    // value's end. On "aaaaaaaaab" it fits because b ends the value.
    const Case cases[] = {
        {"Kasparov", "?asparov", true},   {"Kasparov", "Kasp*v", true},     {"Kasparov", "K*", true},
        {"Kasparov", "*", true},          {"", "*", true},                  {"Kasparov", "?", false},
        {"Kasparov", "Kasp?v", false},    {"Lékó", "L?k?", true},           {"Lékó", "L??k??", false},
        {"aaaaaaaaab", "*a*a*b", true},   {"aaaaaaaaaa", "*a*a*b", false},  {"Kasparov", "*par*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitsPattern(c.value, c.pattern), c.fits) << c.value << " / " << c.pattern;
    // Real values against patterns that back up, held to trying every way.
    const char* values[] = {"Kasparov, Garry", "Van der Wiel, John", "O'Kelly de Galway, Alberic", "Lékó, Péter",
                            "Polgár, Zsuzsa", "aaaaaaaaab"};
    // The patterns put `?` before and after stars, double stars and place multibyte letters near
    // pieces. These are the spots where findFrom's backward check of leading `?` and matchBefore
    // must agree with the exhaustive answer.
    const char* patterns[] = {"*a*a*", "*a?a*", "*e*e*e?", "?*l*?", "*ó*",    "*a*a*a*a*a*a*b", "*aab", "*?a?",
                              "V*e*W*", "*Zs?zs?", "**",    "?*?*?", "*l?*k", "*?é*",           "*??k*", "*?a*b"};
    for (const char* value : values)
        for (const char* pattern : patterns)
            EXPECT_EQ(fitsPattern(value, pattern), fitsEveryWay(value, pattern)) << value << " / " << pattern;
}

}  // namespace pgn_text
