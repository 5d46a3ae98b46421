// Bookmarks follow their games when a game before them in their file is
// written anew in place, longer or shorter; those of other files stay.
#include "programs/explorer/logic/Bookmark.h"

#include <gtest/gtest.h>

TEST(Bookmark, TheGamesAfterOneRewrittenAreFollowedAndItTakesItsNewTags)
{
    const QString file = QStringLiteral("/games/a.pgn"), other = QStringLiteral("/games/b.pgn");
    struct Case {
        qint64 shift;
        const char* fingerprint;  // of the game rewritten, at 100
        quint64 later;            // the offset of the game that was at 1000
        bool changed;
    };
    const Case cases[] = {{+25, "new", 1025, true}, {-40, "new", 960, true}, {0, "new", 1000, true},
                          {0, "old", 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        QList<Bookmark> bookmarks{{"before", file, 0, "p0"},
                                  {"itself", file, 100, "old"},
                                  {"later", file, 1000, "p2"},
                                  {"elsewhere", other, 1000, "old"}};
        EXPECT_EQ(followRewrite(bookmarks, file, 100, c.shift, c.fingerprint), c.changed);
        EXPECT_EQ(bookmarks[0].offset, 0u);
        EXPECT_EQ(bookmarks[1].offset, 100u);
        EXPECT_EQ(bookmarks[1].fingerprint, c.fingerprint);
        EXPECT_EQ(bookmarks[2].offset, c.later);
        EXPECT_EQ(bookmarks[2].fingerprint, "p2");
        EXPECT_EQ(bookmarks[3].offset, 1000u);
        EXPECT_EQ(bookmarks[3].fingerprint, "old");
    }
}
