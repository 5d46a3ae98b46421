/*
 * Table-driven checks of Vyloz, which decodes one SAN move for a colour, writes the move boxes,
 * posts the move's code to the board window and shows messages. Each case starts from a fresh
 * FakeMoveDisplay and empty dialogs and posts, so a box that is never written still reads
 * "(untouched)" and the check box stays unset. messageNumbers turns the shown texts back into text
 * numbers for comparison. Further tests unpack the largest move code, play a move without a board
 * window, and check that castling leaves the check box as it was.
 */
#include "qt/playback/SanDecoder.h"
#include "qt/playback/tests/PlaybackFixture.h"

namespace {

// Equal to FakeMoveDisplay::Untouched, so a case can expect a box to keep its initial value.
const char* const U = "(untouched)";  // a box the call does not write
constexpr int NoPost = -1;
// Unset stands for setChkSach never being called; it is compared against the fake's empty
// optional.
enum Check { Unset, Ticked, Unticked };

struct Case {
    int colour;
    const char* move;
    int code;                   // NoPost when nothing is posted
    std::vector<int> messages;  // text numbers in the order shown
    // The texts expected in the moving colour's target, origin and piece boxes after the call.
    const char* na;
    const char* vych;
    const char* figura;
    Check chkSach;
};

// The worked values and faults of form; a rejection is followed by the end notice 132.
const Case cases[] = {
    {0, "e4", 1571, {}, "e4", "--", "pawn", Unticked},
    {1, "e5", 9764, {}, "e5", "--", "pawn", Unticked},
    {0, "exd5", 1308, {}, "d5", "e", "pawn", Unticked},
    {1, "Nbd7", 10334, {}, "d7", "b", "N", Unticked},
    {0, "R1a3", 20482, {}, "a3", "1", "R", Unticked},
    {0, "Nf3", 2602, {}, "f3", "--", "N", Unticked},
    {0, "Nf3x", 2602, {}, "f3", "--", "N", Unticked},
    {0, "O-O", 6448, {}, "g1", "e", "K", Unset},
    {0, "O-O-O", 6416, {}, "c1", "e", "K", Unset},
    {1, "O-O", 14647, {}, "g8", "e", "K", Unset},
    {1, "O-O-O", 14615, {}, "c8", "e", "K", Unset},
    {0, "o-o", 6448, {}, "g1", "e", "K", Unset},
    {0, "e8=Q+", 1575, {141}, "e8", "--", "pawn", Ticked},
    {0, "exd8=N", 1311, {138}, "d8", "e", "pawn", Unticked},
    {1, "a1=R#", 9728, {140}, "a1", "--", "pawn", Ticked},
    {0, "Qh5#+", 5692, {}, "h5", "--", "Q", Ticked},
    {0, "Nid7", 2590, {}, "d7", "--", "N", Unticked},   // origin i travels as none
    {0, "N9d7", 18974, {}, "d7", "--", "N", Unticked},  // ... with the rank flag for 9
    {1, "K9h8", 31295, {}, "h8", "--", "K", Unticked},  // the largest code
    {0, "O-O+", 6448, {}, "g1", "e", "K", Ticked},      // castling with check is a move
    {1, "O-O-O#", 14615, {}, "c8", "e", "K", Ticked},
    {0, "O-O+#", NoPost, {133, 132}, U, U, U, Unset},
    {0, "O-O++", NoPost, {133, 132}, U, U, U, Unset},
    {0, "+O-O", NoPost, {133, 132}, U, U, U, Unset},
    {0, "Oxe4", NoPost, {133, 132}, U, U, U, Unset},
    {0, "0-0", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "Qh5+#", NoPost, {134, 132}, U, U, U, Unset},
    {0, "Q+h5+", NoPost, {134, 132}, U, U, U, Unset},
    {0, "Qh5##", NoPost, {135, 132}, U, U, U, Unticked},
    {0, "Q#h5+", NoPost, {135, 132}, U, U, U, Ticked},
    {0, "Qe8=Q", NoPost, {136, 132}, U, U, U, Unticked},
    {0, "e=8Q", NoPost, {137, 132}, U, U, U, Unticked},
    {0, "=", NoPost, {137, 132}, U, U, U, Unticked},
    {0, "=+", NoPost, {137, 132}, U, U, U, Ticked},
    {0, "=#", NoPost, {137, 132}, U, U, U, Ticked},
    {0, "e8=K", NoPost, {142, 132}, U, U, U, Unticked},
    {0, "e8Q", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "i8=Q", NoPost, {141, 148, 132}, "i8", "--", "pawn", Unticked},  // notice, then a later fault
    {0, "Pe4", NoPost, {143, 132}, U, U, U, Unticked},
    {0, "xd5", NoPost, {143, 132}, U, U, U, Unticked},
    {0, "e4x", NoPost, {143, 132}, U, U, U, Unticked},
    {0, "Qh4xe1", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "Qh4e1", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "e2-e4", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "ed5", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "dxe", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "exd", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "*", NoPost, {144, 132}, U, U, U, Unticked},
    {0, "Njd7", NoPost, {145, 132}, "d7", "j", U, Unticked},
    {0, "N0d7", NoPost, {145, 132}, "d7", "0", U, Unticked},
    {0, "Ni4", NoPost, {148, 132}, "i4", "--", "N", Unticked},
    {0, "fxg9", NoPost, {149, 132}, "g9", "f", "pawn", Unticked},
    {1, "Ra0", NoPost, {149, 132}, "a0", "--", "R", Unticked},
};

}  // namespace

TEST_F(PlaybackFixture, VylozShowsPostsAndRejectsAsWritten)
{
    // Resetting the display for every case is what lets an untouched box and an unset check box be
    // detected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        display = FakeMoveDisplay{};
        dialogs.clear();
        windows.clearPosts();

        playback.Vyloz(c.colour, c.move);

        std::vector<int> posts;
        // Every post must go to the board window, with the board move message and an lParam of 0.
        for (const auto& post : windows.posts()) {
            EXPECT_EQ(post.window, boardWindow);
            EXPECT_EQ(post.message, BoardLink::BoardMoveMessage);
            EXPECT_EQ(post.lParam, 0);
            posts.push_back(static_cast<int>(post.wParam));
        }
        // A case posts at most one code.
        EXPECT_EQ(posts, c.code == NoPost ? std::vector<int>{} : std::vector<int>{c.code});
        EXPECT_EQ(messageNumbers(), c.messages);
        EXPECT_EQ(display.na[c.colour], QString::fromUtf8(c.na));
        EXPECT_EQ(display.vych[c.colour], QString::fromUtf8(c.vych));
        EXPECT_EQ(display.figura[c.colour], QString::fromUtf8(c.figura));
        // Vyloz alone never writes the other colour's target box.
        EXPECT_EQ(display.na[1 - c.colour], FakeMoveDisplay::Untouched);
        // Unset maps to an empty optional, and the other two map to true or false.
        EXPECT_EQ(display.chkSach, c.chkSach == Unset ? std::nullopt : std::optional<bool>(c.chkSach == Ticked));
    }
}

TEST(SanDecoder, TheLargestCodeFitsSixteenBitsAndUnpacksToItsFields)
{
    // 31295 is below 32768, so even a signed 16-bit value holds it.
    const MoveCode largest = MoveCode::fromValue(31295);
    EXPECT_TRUE(largest.rankFlag);
    EXPECT_EQ(largest.colour, 1);
    EXPECT_EQ(largest.piece, 6);
    EXPECT_EQ(largest.From, 8);
    EXPECT_EQ(largest.destFile, 7);
    EXPECT_EQ(largest.destRank, 7);
    // The decoder gives the same value for Black's K9h8, the move with the largest fields.
    EXPECT_EQ(decodeSan(1, "K9h8").code.value(), 31295);
}

TEST_F(PlaybackFixture, WithoutABoardWindowAMoveIsReportedWithoutTheEndNotice)
{
    // Without a board window, only text 152 is shown, with no end notice 132 after it.
    windows.removeWindow(boardWindow);
    playback.Vyloz(0, "e4");
    EXPECT_EQ(messageNumbers(), std::vector<int>{152});
    EXPECT_TRUE(windows.posts().empty());
    EXPECT_EQ(display.na[0], "e4");                              // shown before the lookup
    // BoardTop stays at kNotRecorded, so the board position was never looked up.
    EXPECT_EQ(playback.board.BoardTop, BoardLink::kNotRecorded);  // ZjistiPolohy did not run
}

// Castling does not write the check box, so it keeps the tick from Qh5+ until e4 clears it.
TEST_F(PlaybackFixture, CastlingLeavesTheCheckBoxAsThePreviousMoveSetIt)
{
    playback.Vyloz(0, "Qh5+");
    playback.Vyloz(1, "O-O");
    EXPECT_EQ(display.chkSach, true);
    playback.Vyloz(0, "e4");
    EXPECT_EQ(display.chkSach, false);
}
