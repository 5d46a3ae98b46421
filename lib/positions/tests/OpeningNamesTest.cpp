// Opening names by position: games and transpositions named as the table
// names the position they reach.
#include "lib/positions/OpeningNames.h"

#include <gtest/gtest.h>

namespace positions {

TEST(OpeningNames, EveryLineOfTheTableIsReadAndNamesItsPosition)
{
    const OpeningNames& names = OpeningNames::builtIn();
    // 3,807 lines; a few share a position (their later names are not kept).
    EXPECT_GT(names.size(), 3700u);
    EXPECT_LE(names.size(), 3807u);
    EXPECT_GT(names.deepestPly(), 20);
}

TEST(OpeningNames, AGameIsNamedByTheLastNamedPositionItReaches)
{
    struct Case {
        const char* moves;
        const char* eco;  // empty: no name
        const char* name;
    };
    const Case cases[] = {
        {"1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be3 e5", "B90",
         "Sicilian Defense: Najdorf Variation, English Attack"},
        // The same position by another order of moves.
        {"1. Nf3 c5 2. e4 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6", "B90", "Sicilian Defense: Najdorf Variation"},
        {"1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 4. Bd2", "E20", "Nimzo-Indian Defense"},
        {"1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 4. e3", "E40", "Nimzo-Indian Defense: Rubinstein System"},
        {"1. d4 Nf6 2. c4 e6 3. Nf3 d5 4. Nc3", "D37", "Queen's Gambit Declined: Three Knights Variation"},
        {"1. c4 e5 2. g3", "A20", "English Opening: King's English Variation"},
        // Past the last named position the name stays.
        {"1. e4 a5 2. a4 h5 3. h4", "B00", "Ware Defense"},
        {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 "
         "11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14. Ng3 g6 15. a4 c5 16. d5 c4 17. Bg5 h6 18. Be3 Nc5 19. Qd2 h5",
         "C95", ""},
        {"*", "", ""},
    };
    OpeningClassifier classifier(OpeningNames::builtIn());
    for (const Case& c : cases) {
        const OpeningName* name = classifier.classify(std::string("[Event \"x\"]\n\n") + c.moves + " *\n");
        if (!*c.eco) {
            EXPECT_EQ(name, nullptr) << c.moves << ": " << name->name;
            continue;
        }
        ASSERT_NE(name, nullptr) << c.moves;
        EXPECT_EQ(name->eco, c.eco) << c.moves;
        if (*c.name) {
            EXPECT_EQ(name->name, c.name) << c.moves;
        }
    }
}

}  // namespace positions
