/*
 * Tests the board-window lookup, restoring the window's place, and Playback's New and Move paths
 * against a fake window system that records window moves and posted messages. The fixture supplies
 * a board window, a display and dialogs whose shown messages the tests inspect. Cases in a table
 * build their own fake, so no window of one case affects another.
 */
#include "qt/playback/tests/PlaybackFixture.h"

using Post = FakeWindowSystem::Post;

namespace {
Post reset(WindowSystem::Handle window)
{
    // The post expected when a reset is sent to the given window.
    return {window, 1085, 1026, 0};
}
}  // namespace

TEST(BoardLink, FindsTheBoardWindowOnlyByItsExactClassAndTitle)
{
    // Each case places one window of this class and title in an empty fake and states whether the
    // lookup must return it.
    const struct {
        const char* windowClass;
        const char* title;
        bool found;
    } cases[] = {
        {"Chess", "Sarvolent  ", true},     {"Chess", "Sarvolent   *", true},  // only the second title present
        {"chess", "SARVOLENT  ", true},                                        // letter case does not count
        {"Chess", "Sarvolent ", false},                                        // one blank
        {"Chess", "Sarvolent   ", false},                                      // three blanks without the asterisk
        {"Chess", "Sarvolent", false},      {"Chess", " Sarvolent  ", false},
        {"Chess", "Sarvolent    *", false}, {"Board", "Sarvolent  ", false},
    };
    for (const auto& c : cases) {
        FakeWindowSystem windows;
        const auto window = windows.addWindow(c.windowClass, c.title);
        BoardLink link(windows);
        // The message ends with a slash, so any trailing blanks in the title stay visible.
        EXPECT_EQ(link.FindBoardWindow(), c.found ? window : 0) << c.windowClass << "/" << c.title << "/";
        // BoardWindow must hold the same handle that a repeated lookup returns.
        EXPECT_EQ(link.BoardWindow, link.FindBoardWindow());
    }
}

TEST(BoardLink, PrefersTheFirstTitleWhenBothExist)
{
    FakeWindowSystem windows;
    // Both titles exist at once; the expected handle is the window with the first title.
    const auto first = windows.addWindow("Chess", "Sarvolent  ");
    windows.addWindow("Chess", "Sarvolent   *");
    BoardLink link(windows);
    EXPECT_EQ(link.FindBoardWindow(), first);
}

TEST(BoardLink, RestoresOnlyARecordedPlaceAboveMinus100)
{
    const struct {
        int top, left;
        bool restored;
    } cases[] = {
        {-100, -100, false}, {-100, 10, false}, {10, -100, false}, {-5000, 10, false},
        {-99, -99, true},    {0, 0, true},      {-50, 700, true},
    };
    for (const auto& c : cases) {
        FakeWindowSystem windows;
        // The window starts minimized at a known rectangle, so a restore shows in both its
        // minimized flag and its rectangle.
        const auto window = windows.addWindow("Chess", "Sarvolent  ", QRect(300, 200, 400, 380));
        windows.window(window).minimized = true;
        BoardLink link(windows);
        link.BoardTop = c.top;
        link.BoardLeft = c.left;
        link.RestoreBoardWindow();  // before any lookup: nothing to restore
        // BoardWindow is still 0, so no move call is made.
        EXPECT_EQ(windows.moveCalls(), 0);

        link.FindBoardWindow();
        link.RestoreBoardWindow();
        SCOPED_TRACE(testing::Message() << c.top << ", " << c.left);
        // A restored window is no longer minimized; a refused one keeps both its flag and its
        // rectangle.
        EXPECT_EQ(windows.window(window).minimized, !c.restored);
        // The recorded left and top become the rectangle's x and y, while the width and height
        // stay 400 by 380.
        const QRect expected = c.restored ? QRect(c.left, c.top, 400, 380) : QRect(300, 200, 400, 380);
        EXPECT_EQ(windows.window(window).rect, expected);  // size kept
    }
}

TEST_F(PlaybackFixture, NewClearsTheBoxesResetsTheStepperAndPostsTheReset)
{
    // A ticked check box and a stepper state away from its start show which of them New resets.
    display.chkSach = true;
    playback.stepper.TextPos = 40;
    playback.stepper.MoveCount = 7;
    playback.stepper.WhiteNext = false;

    playback.New();

    EXPECT_EQ(display.tah, "0");
    for (int colour : {0, 1}) {
        EXPECT_EQ(display.na[colour], "");
        EXPECT_EQ(display.vych[colour], "");
        EXPECT_EQ(display.figura[colour], "");
    }
    EXPECT_EQ(display.chkSach, true);  // New leaves the check box alone
    EXPECT_EQ(playback.stepper.TextPos, 1);
    EXPECT_EQ(playback.stepper.MoveCount, 0);
    EXPECT_TRUE(playback.stepper.WhiteNext);
    // Exactly one post, the reset to the fixture's board window, and no message.
    EXPECT_EQ(windows.posts(), std::vector<Post>{reset(boardWindow)});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PlaybackFixture, NewWithoutBoardWindowStillResetsAndTellsTheUser)
{
    // With no board window only message 152 appears, yet the boxes and the stepper are still
    // cleared.
    windows.removeWindow(boardWindow);
    playback.stepper.TextPos = 40;
    playback.New();
    EXPECT_EQ(playback.stepper.TextPos, 1);
    EXPECT_EQ(display.tah, "0");
    EXPECT_EQ(messageNumbers(), std::vector<int>{152});
    EXPECT_EQ(dialogs.shown[0].title, "Tarnel");
    EXPECT_TRUE(windows.posts().empty());
}

TEST_F(PlaybackFixture, EveryNewAndEveryMoveLooksTheBoardWindowUpAfresh)
{
    playback.New();
    // The board window is replaced by one with the second title, which e4 must reach; then e5
    // finds no window and gives 152, and the last New finds a third window and resets it.
    windows.removeWindow(boardWindow);
    const auto second = windows.addWindow("Chess", "Sarvolent   *");
    playback.Vyloz(0, "e4");
    windows.removeWindow(second);
    playback.Vyloz(1, "e5");
    const auto third = windows.addWindow("Chess", "Sarvolent  ");
    playback.New();

    // e5 is missing from the posts because no window was found for it.
    EXPECT_EQ(windows.posts(), (std::vector<Post>{reset(boardWindow), {second, 1094, 1571, 0}, reset(third)}));
    EXPECT_EQ(messageNumbers(), std::vector<int>{152});
    EXPECT_EQ(playback.board.BoardWindow, third);
}

TEST_F(PlaybackFixture, AMoveRecordsTheBoardPlaceUnlessMinimizedAndAlwaysTheMainWindowPlace)
{
    int mainPlaceRecorded = 0;
    // Counts calls of the main-window hook instead of recording a place.
    playback.board.recordMainWindowPlace = [&] { ++mainPlaceRecorded; };

    playback.Vyloz(0, "e4");
    // These values come from the rectangle of the fixture's board window.
    EXPECT_EQ(playback.board.BoardTop, 20);
    EXPECT_EQ(playback.board.BoardLeft, 30);
    EXPECT_EQ(mainPlaceRecorded, 1);

    // The window is moved and minimized together, so only the minimized check keeps the old place.
    windows.window(boardWindow).rect = QRect(-8, -3, 400, 400);
    windows.window(boardWindow).minimized = true;
    playback.Vyloz(1, "e5");
    EXPECT_EQ(playback.board.BoardTop, 20);  // the last place seen
    EXPECT_EQ(playback.board.BoardLeft, 30);
    EXPECT_EQ(mainPlaceRecorded, 2);

    windows.window(boardWindow).minimized = false;
    playback.Vyloz(0, "Nf3");
    // Negative places are recorded as seen; only RestoreBoardWindow treats -100 or less as no
    // place.
    EXPECT_EQ(playback.board.BoardTop, -3);
    EXPECT_EQ(playback.board.BoardLeft, -8);

    // "Nf9" fails the rank check, so ZjistiPolohy is not reached and the count stays at 3.
    playback.Vyloz(1, "Nf9");  // rejected: nothing posted, nothing recorded
    EXPECT_EQ(mainPlaceRecorded, 3);
}

TEST_F(PlaybackFixture, ABoardWindowClosedSinceTheLookupKeepsItsLastPlace)
{
    playback.Vyloz(0, "e4");
    ASSERT_EQ(playback.board.BoardTop, 20);
    windows.removeWindow(boardWindow);
    // The removed window yields a null rectangle, which ZjistiPolohy skips.
    playback.board.ZjistiPolohy();  // the handle of the last lookup is stale now
    EXPECT_EQ(playback.board.BoardTop, 20);
    EXPECT_EQ(playback.board.BoardLeft, 30);
}
